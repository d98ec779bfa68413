# SPDX-License-Identifier: GPL-3.0-or-later
"""Hover feedback with the real pointer: an item lights up with one short sound on entry and goes back
when the pointer leaves."""

import os
import time

import audio
import harness
import scene

NEUTRAL = (250, 450)  # bare background: no item, no sprite
SWITCH = (690 + 35, 618 + 15)
ITEM = 1  # 看图识物
HOVER_SECONDS = 0.206


def wait_for_silence(session, quiet=0.8, timeout=15):
    """Waits until the last `quiet` seconds of audio are silent; returns the position reached."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        now = session.audio.position()
        if now > quiet and session.audio.rms(now - quiet, now) < audio.SILENT_RMS:
            return now
        time.sleep(0.1)
    raise harness.HarnessError(f"the audio did not go silent within {timeout} s")


def wait_for_audio(session, position, timeout=15):
    deadline = time.monotonic() + timeout
    while session.audio.position() < position:
        if time.monotonic() > deadline:
            raise harness.HarnessError(f"the audio stream stopped before {position:.2f} s")
        time.sleep(0.05)


def hover_lights_item_with_one_sound(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        before, _ = session.wait_until_stable(main)
        artefacts = harness.artefact_dir("hover")
        before.save(os.path.join(artefacts, "before.png"))

        # The music would drown the cue: switch it off first and wait until nothing plays.
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        wait_for_silence(session)

        rect = scene.rect(ITEM)
        left, top, width, height = rect
        entered_at = session.audio.position()
        session.move(main.x + left + width // 2, main.y + top + height // 2)
        # Moving about inside the item must not play the cue again.
        for dx, dy in ((-60, -20), (70, 25), (5, -30)):
            time.sleep(0.15)
            session.move(main.x + left + width // 2 + dx, main.y + top + height // 2 + dy)
        lit, _ = session.wait_until_stable(main)
        lit.save(os.path.join(artefacts, "lit.png"))

        hot = scene.expected({ITEM: scene.row(ITEM)[5]}).crop(*rect)
        share = scene.matching_fraction(lit.crop(*rect), hot)
        checks.check(share >= 0.97, "under the pointer the item shows its hot picture", f"{share:.1%} match")
        changed = lit.crop(*rect).differing_pixels(before.crop(*rect))
        checks.check(changed > width * height // 10, "the lit item looks different from before",
                     f"{changed} of {width * height} pixels changed")

        wait_for_audio(session, entered_at + 1.5)
        window = 0.01
        envelope = session.audio.rms_envelope(entered_at - 0.05, entered_at + 1.5, window)
        found = audio.bursts(envelope, window)
        checks.check(len(found) == 1, "one hover sound plays on entry, not again while inside",
                     f"bursts (start, length) in s: {[(round(s, 2), round(d, 2)) for s, d in found]}")
        if found:
            start, length = found[0]
            checks.check(0.5 * HOVER_SECONDS <= length <= 1.5 * HOVER_SECONDS,
                         "the hover sound is a short burst of about 0.2 s", f"{length:.2f} s")
            cue = audio.wav_envelope(os.path.join(scene.ASSETS, "sound_hover.wav"), window)
            first = int(round(start / window))
            # The cue starts anywhere inside a window, so its envelope is compared at the
            # neighbouring alignments too: a start late in a window would lower r by itself.
            r = max(audio.correlation(envelope[at : at + len(cue)], cue)
                    for at in range(max(0, first - 1), first + 2))
            checks.check(r >= 0.8, "the burst is the hover sound", f"its loudness follows sound_hover with r={r:.2f}")

        left_at = session.audio.position()
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        after, _ = session.wait_until_stable(main)
        after.save(os.path.join(artefacts, "after.png"))
        changed = after.crop(*rect).differing_pixels(before.crop(*rect))
        checks.check(changed == 0, "after the pointer leaves the item shows its normal picture again",
                     f"{changed} pixels differ from before the hover")
        wait_for_audio(session, left_at + 1.0)
        loud = session.audio.rms(left_at, left_at + 1.0)
        checks.check(loud < audio.SILENT_RMS, "leaving the item plays nothing", f"RMS {loud:.0f}")

        # Entering again is a new entry: the cue plays once more.
        again_at = session.audio.position()
        session.move(main.x + left + 20, main.y + top + 20)
        wait_for_audio(session, again_at + 1.0)
        found = audio.bursts(session.audio.rms_envelope(again_at - 0.05, again_at + 1.0, window), window)
        checks.check(len(found) == 1, "entering the item again plays the sound again",
                     f"{len(found)} bursts")


# The hot area is the item's rectangle with its edges excluded; its corners are transparent pixels of the
# picture and still count.
BOUNDARY = [((408, 98), False), ((409, 99), True), ((605, 175), True), ((606, 100), False), ((605, 176), False)]


def hover_boundaries(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        rect = scene.rect(ITEM)
        normal = scene.expected().crop(*rect)
        hot = scene.expected({ITEM: scene.row(ITEM)[5]}).crop(*rect)
        for (x, y), inside in BOUNDARY:
            session.move(main.x + x, main.y + y)
            shot, _ = session.wait_until_stable(main)
            region = shot.crop(*rect)
            as_hot = scene.matching_fraction(region, hot)
            as_normal = scene.matching_fraction(region, normal)
            shown = "hot" if as_hot >= 0.97 else "normal" if as_normal >= 0.97 else "neither"
            checks.check(shown == ("hot" if inside else "normal"),
                         f"the pointer at ({x}, {y}) {'lights' if inside else 'does not light'} the item",
                         f"shows the {shown} picture ({as_hot:.0%} like hot, {as_normal:.0%} like normal)")


# Top corners of the window: cut away by its rounded shape (2, 2) or under the exit label (890, 2). A
# jump there from a lit item brings the surface no last move inside it.
CORNERS = [(2, 2), (890, 2)]


def hover_jump_to_a_corner(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        rect = scene.rect(ITEM)
        left, top, width, height = rect
        normal = scene.expected().crop(*rect)
        for x, y in CORNERS:
            session.move(main.x + left + width // 2, main.y + top + height // 2)
            session.wait_until_stable(main)
            session.move(main.x + x, main.y + y)
            shot, _ = session.wait_until_stable(main)
            share = scene.matching_fraction(shot.crop(*rect), normal)
            checks.check(share >= 0.97, f"a jump from the lit item to ({x}, {y}) puts the item out",
                         f"{share:.0%} like its normal picture")


if __name__ == "__main__":
    harness.main("hover", [hover_lights_item_with_one_sound, hover_boundaries, hover_jump_to_a_corner])
