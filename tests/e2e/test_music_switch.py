# SPDX-License-Identifier: GPL-3.0-or-later
"""The music switch with real clicks: off stops the music after the click sound and changes the switch
and the lamp; on brings the music back from the beginning of the tune, not from where it stopped."""

import os
import time

import audio
import harness
import scene
from test_hover import NEUTRAL, SWITCH, wait_for_audio

CLICK_SECONDS = 0.358
SWITCH_ROW, SPEAKER_ROW = 14, 13
# How far apart two onsets of the same audio may be found: a mixer buffer and some.
ALIGN_SAMPLES = 1200
COMPARED_SECONDS = 1.0


def first_sound(session, after, timeout=20):
    """Position of the first non-zero sample at or after `after`, waiting for the stream to reach it."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        end = session.audio.position()
        for i, value in enumerate(session.audio.samples(after, end)):
            if value:
                return after + i / audio.RATE
        after = max(after, end - 1.0 / audio.RATE)
        time.sleep(0.1)
    return None


def align(session, start, reference, chunk=0.01):
    """The offset (seconds) to add to `reference` so that a short stretch there lines up best, sample for
    sample, with the stretch at `start`."""
    search = ALIGN_SAMPLES / audio.RATE
    piece = session.audio.samples(start, start + chunk)
    around = session.audio.samples(reference - search, reference + chunk + search)
    best_lag, best_r = 0, -2.0
    for lag in range(0, len(around) - len(piece) + 1):
        r = audio.correlation(piece, around[lag : lag + len(piece)])
        if r > best_r:
            best_lag, best_r = lag, r
    return best_lag / audio.RATE - search


def waveform_match(session, start, reference, seconds=COMPARED_SECONDS):
    """Correlation of the samples of two stretches of the stream: 1 for the same sound."""
    return audio.correlation(session.audio.samples(start, start + seconds),
                             session.audio.samples(reference, reference + seconds))


def switch_off_and_on(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        on_shot, _ = session.wait_until_stable(main)
        artefacts = harness.artefact_dir("music_switch")
        on_shot.save(os.path.join(artefacts, "on.png"))

        # Nothing else sounds before the music: its first sample is the first sample of the tune.
        first_start = first_sound(session, 0.0)
        if not checks.check(first_start is not None, "the music plays after start-up"):
            return
        # Let the tune run well past its opening, so that a continuation could not pass for a restart.
        wait_for_audio(session, first_start + 5.0, timeout=30)

        # Off: the pictures change, the click is heard, then silence.
        off_click = session.audio.position()
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        off_shot, _ = session.wait_until_stable(main)
        off_shot.save(os.path.join(artefacts, "off.png"))
        wanted_off = scene.expected({SWITCH_ROW: "toggle_sound_off.png", SPEAKER_ROW: "speaker_off.png"})
        for row, name in ((SWITCH_ROW, "switch"), (SPEAKER_ROW, "lamp")):
            rect = scene.rect(row)
            share = scene.matching_fraction(off_shot.crop(*rect), wanted_off.crop(*rect))
            changed = off_shot.crop(*rect).differing_pixels(on_shot.crop(*rect))
            checks.check(share >= 0.97 and changed > 0, f"switched off, the {name} shows its off picture",
                         f"{share:.1%} match, {changed} pixels changed")

        wait_for_audio(session, off_click + 2.5, timeout=30)
        window = 0.01
        envelope = session.audio.rms_envelope(off_click, off_click + 2.5, window)
        # The music stops first, then the click plays; after it, nothing.
        found = audio.bursts(envelope, window, min_gap=0.03)
        last_sound_end = max((s + d for s, d in found), default=0.0)
        checks.check(found and last_sound_end <= 1.2, "after the click the audio goes silent",
                     f"last sound ends {last_sound_end:.2f} s after the click; bursts "
                     f"{[(round(s, 2), round(d, 2)) for s, d in found]}")
        tail = session.audio.rms(off_click + 1.5, off_click + 2.5)
        checks.check(tail < audio.SILENT_RMS, "the music stays off", f"RMS {tail:.0f} from 1.5 to 2.5 s after")
        # The click follows the music without a gap, so it is found by its shape at the end of the sound.
        click = audio.wav_envelope(os.path.join(scene.ASSETS, "sound_click.wav"), window)
        end = int(round(last_sound_end / window))
        heard = envelope[max(0, end - len(click)) : end]
        r = audio.correlation(heard, click)
        checks.check(r >= 0.8, "the click sound is heard as the music stops",
                     f"the last {len(click) * window:.2f} s of sound match the click with r={r:.2f}")

        # On: the pictures come back and the music plays again.
        wait_for_audio(session, off_click + 3.0, timeout=30)
        on_click = session.audio.position()
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        again_shot, _ = session.wait_until_stable(main)
        again_shot.save(os.path.join(artefacts, "on_again.png"))
        for row, name in ((SWITCH_ROW, "switch"), (SPEAKER_ROW, "lamp")):
            rect = scene.rect(row)
            changed = again_shot.crop(*rect).differing_pixels(on_shot.crop(*rect))
            checks.check(changed == 0, f"switched on, the {name} shows its on picture again",
                         f"{changed} pixels differ from start-up")

        # Before the second click all was silent, and the click sound is started after the tune, so the
        # first sound after the click is the tune's first sample if it started from the beginning.
        restart = first_sound(session, on_click)
        if not checks.check(restart is not None, "switched on, something is heard"):
            return
        wait_for_audio(session, restart + 0.5 + COMPARED_SECONDS + 0.5, timeout=30)
        loud = session.audio.rms(restart + 0.5, restart + 0.5 + COMPARED_SECONDS)
        checks.check(loud > audio.LOUD_RMS, "switched on, the music plays again",
                     f"RMS {loud:.0f}, {restart - on_click:.2f} s after the click")

        # Past the click sound, what plays must be the tune's opening as heard after start-up, sample for
        # sample (the synthesiser renders a fresh tune the same way), and not the same with the tune
        # shifted by a second, which is what a repetitive tune's continuation would resemble at best.
        compared = restart + 0.5
        offset = align(session, compared, first_start + 0.5)
        same = waveform_match(session, compared, first_start + 0.5 + offset)
        shifted = waveform_match(session, compared, first_start + 1.5 + offset)
        checks.check(same >= 0.9, "the music restarts from the beginning of the tune",
                     f"1 s from 0.5 s into the restart matches the opening with r={same:.3f} "
                     f"(aligned within {offset * 1000:+.1f} ms)")
        checks.check(same - shifted >= 0.3, "the match with the opening is far better than a shifted one",
                     f"r={same:.3f} against r={shifted:.3f} one second further into the tune")

        # The tune being known, what else was heard at the restart is the difference: the click again.
        span = 0.6
        extra = [a - b for a, b in zip(session.audio.samples(restart, restart + span),
                                       session.audio.samples(first_start + offset, first_start + offset + span))]
        # The click may land a few mixer buffers after the tune's first sample.
        left_over = audio.envelope(extra, window)
        r, at = max((audio.correlation(left_over[lag : lag + len(click)], click), lag)
                    for lag in range(0, len(left_over) - len(click) + 1))
        peak = max(left_over[at : at + len(click)], default=0.0)
        checks.check(r >= 0.8 and peak > audio.LOUD_RMS, "the click sound is heard as the music starts again",
                     f"beside the tune, a sound shaped like the click (r={r:.2f}, peak RMS {peak:.0f}) "
                     f"{at * window:.2f} s after the tune's first sample")


if __name__ == "__main__":
    harness.main("music_switch", [switch_off_and_on])
