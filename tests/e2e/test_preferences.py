# SPDX-License-Identifier: GPL-3.0-or-later
"""A parent's settings file: with `music = off` the menu comes up silent with the music switch showing its
off picture, and a click brings the music; with `remember_music = on` the switch's last position holds
over a restart (stored in the state folder), also against `music`."""

import os
import shutil
import tempfile

import audio
import harness
import scene
from test_hover import NEUTRAL, SWITCH, wait_for_audio
from test_music_switch import SPEAKER_ROW, SWITCH_ROW, first_sound

# How long a start is listened to for music that should not be there: the tune begins well within it.
LISTEN_SECONDS = 4.0


class Settings:
    """A user's settings and state folders outside any session, so that they outlive one start."""

    def __init__(self, text):
        self.root = tempfile.mkdtemp(prefix="kalindo-e2e-prefs-")
        self.config = os.path.join(self.root, "config")
        self.state = os.path.join(self.root, "state")
        os.makedirs(os.path.join(self.config, "kalindo"))
        with open(os.path.join(self.config, "kalindo", "kalindo.conf"), "w", encoding="utf-8") as f:
            f.write(text)

    def env(self):
        return {"XDG_CONFIG_HOME": self.config, "XDG_STATE_HOME": self.state}

    def remembered(self):
        try:
            with open(os.path.join(self.state, "kalindo", "music"), encoding="utf-8") as f:
                return f.read().strip()
        except OSError:
            return None

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        shutil.rmtree(self.root, ignore_errors=True)
        return False


def switch_share(shot, on):
    """How much of the switch and of the lamp match their committed on or off pictures."""
    if on:
        wanted = scene.expected({SWITCH_ROW: "toggle_sound_on.png", SPEAKER_ROW: "speaker_on.png"})
    else:
        wanted = scene.expected({SWITCH_ROW: "toggle_sound_off.png", SPEAKER_ROW: "speaker_off.png"})
    return {name: scene.matching_fraction(shot.crop(*scene.rect(row)), wanted.crop(*scene.rect(row)))
            for row, name in ((SWITCH_ROW, "switch"), (SPEAKER_ROW, "lamp"))}


def check_start(checks, session, main, on, label):
    """The switch's pictures and the first seconds of audio after a start, for the position expected."""
    session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
    shot, _ = session.wait_until_stable(main)
    shot.save(os.path.join(harness.artefact_dir("preferences"), f"{label}.png"))
    for name, share in switch_share(shot, on).items():
        checks.check(share >= 0.97, f"{label}: the {name} shows its {'on' if on else 'off'} picture",
                     f"{share:.1%} of its pixels match")
    wait_for_audio(session, LISTEN_SECONDS, timeout=30)
    if on:
        start = first_sound(session, 0.0)
        loud = session.audio.rms(start, start + 1.5) if start is not None else 0.0
        checks.check(start is not None and loud > audio.LOUD_RMS, f"{label}: the music plays",
                     f"RMS {loud:.0f} from {start if start is None else round(start, 2)} s")
    else:
        quiet = session.audio.rms(0.0, LISTEN_SECONDS)
        heard = first_sound(session, 0.0, timeout=0.5)
        checks.check(heard is None, f"{label}: nothing is heard",
                     f"RMS {quiet:.1f} over the first {LISTEN_SECONDS:.0f} s; first sound at {heard}")


def click_switch(session, main):
    """Clicks the switch, and returns the audio position just before the click."""
    at = session.audio.position()
    session.click(main.x + SWITCH[0], main.y + SWITCH[1])
    session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
    return at


def music_off_at_start(checks):
    with Settings("[kalindo]\nmusic = off   ; the little one sleeps next door\n") as settings:
        with harness.Session() as session:
            session.start(settings.env())
            main = session.wait_for_main_window()
            check_start(checks, session, main, on=False, label="music off")

            clicked = click_switch(session, main)
            shot, _ = session.wait_until_stable(main)
            for name, share in switch_share(shot, on=True).items():
                checks.check(share >= 0.97, f"after a click the {name} shows its on picture",
                             f"{share:.1%} of its pixels match")
            start = first_sound(session, clicked)
            if not checks.check(start is not None, "after a click something is heard"):
                return
            wait_for_audio(session, start + 2.5, timeout=30)
            loud = session.audio.rms(start + 0.5, start + 2.5)
            checks.check(loud > audio.LOUD_RMS, "the click brings the music",
                         f"RMS {loud:.0f} from 0.5 to 2.5 s after the first sound")
            checks.check(settings.remembered() is None, "without remember_music no position is stored",
                         f"state file: {settings.remembered()!r}")


def remembered_switch_holds_over_restarts(checks):
    # `music = on` as well: the remembered position must win over it. Each start: how the switch must
    # come up, then (unless last) a click on it and the position that must be stored.
    starts = [
        (True, "first start", ("off", "switched off, the position is stored")),
        (False, "restart after off", ("on", "switched on again, the position is stored")),
        (True, "restart after on", None),
    ]
    with Settings("[kalindo]\nmusic = on\nremember_music = on\n") as settings:
        for on, label, after_click in starts:
            with harness.Session() as session:
                session.start(settings.env())
                main = session.wait_for_main_window()
                check_start(checks, session, main, on=on, label=label)
                if after_click is None:
                    continue
                stored, what = after_click
                click_switch(session, main)
                session.wait_until_stable(main)
                checks.check(settings.remembered() == stored, what, f"state file: {settings.remembered()!r}")


if __name__ == "__main__":
    harness.main("preferences", [music_off_at_start, remembered_switch_holds_over_restarts])
