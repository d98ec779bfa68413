"""The music switch with real clicks: off stops the music after the click sound and changes the switch
and the lamp; on brings the music back from the beginning of the tune, not from where it stopped."""

import os
import time

import audio
import harness
import scene
from test_hover import NEUTRAL, SWITCH, wait_for_audio

CLICK_SECONDS = 0.358
ENVELOPE_WINDOW = 0.02
COMPARED_SECONDS = 2.5
SWITCH_ROW, SPEAKER_ROW = 14, 13


def music_onset(session, after, timeout=15):
    """Position of the first loud stretch of audio at or after `after`."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        end = session.audio.position()
        envelope = session.audio.rms_envelope(after, end, ENVELOPE_WINDOW)
        for i, value in enumerate(envelope):
            if value > audio.LOUD_RMS:
                return after + i * ENVELOPE_WINDOW
        time.sleep(0.1)
    return None


def best_alignment(reference, segment):
    """The offset (in windows) into `reference` where `segment` fits best, with its correlation."""
    best = (None, -1.0)
    for lag in range(0, len(reference) - len(segment) + 1):
        r = audio.correlation(segment, reference[lag : lag + len(segment)])
        if r > best[1]:
            best = (lag, r)
    return best


def switch_off_and_on(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        on_shot, _ = session.wait_until_stable(main)
        artefacts = harness.artefact_dir("music_switch")
        on_shot.save(os.path.join(artefacts, "on.png"))

        first_start = music_onset(session, 0.0)
        if not checks.check(first_start is not None, "the music plays after start-up"):
            return
        # Let the tune run well past its opening, so that a continuation could not pass for a restart.
        wait_for_audio(session, first_start + 5.0)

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

        wait_for_audio(session, off_click + 2.5)
        window = 0.01
        envelope = session.audio.rms_envelope(off_click, off_click + 2.5, window)
        # The music stops first, then the click plays; after it, nothing.
        found = audio.bursts(envelope, window, min_gap=0.03)
        last_sound_end = max((s + d for s, d in found), default=0.0)
        silent_from = last_sound_end
        checks.check(found and silent_from <= 1.2, "after the click the audio goes silent",
                     f"last sound ends {silent_from:.2f} s after the click; bursts "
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
        click_latency = max(0.0, last_sound_end - len(click) * window)

        # On: the pictures come back and the music plays again.
        wait_for_audio(session, off_click + 3.0)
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

        # Compare what is heard after the click sound with the opening of the tune after start-up.
        # Start well after the click sound (its start is not seen under the music), late enough for a
        # slow restart, early enough to lie in the tune's opening seconds.
        segment_start = on_click + max(1.5, click_latency + CLICK_SECONDS + 0.2)
        wait_for_audio(session, segment_start + COMPARED_SECONDS + 0.5)
        loud = session.audio.rms(segment_start, segment_start + COMPARED_SECONDS)
        checks.check(loud > audio.LOUD_RMS, "switched on, the music plays again", f"RMS {loud:.0f}")

        lead_in = 0.5
        reference = session.audio.rms_envelope(first_start - lead_in, first_start + 5.0, ENVELOPE_WINDOW)
        segment = session.audio.rms_envelope(segment_start, segment_start + COMPARED_SECONDS, ENVELOPE_WINDOW)
        lag, r = best_alignment(reference, segment)
        if lag is None:
            checks.check(False, "the restarted music can be compared with the opening")
            return
        # Where the tune (re)started, measured from the second click, if the segment is its opening.
        restart_delay = segment_start - (lag * ENVELOPE_WINDOW - lead_in) - on_click
        # The same comparison one second later into the reference, for scale.
        shifted = audio.correlation(segment, reference[lag + 50 : lag + 50 + len(segment)])
        checks.check(r >= 0.8 and -0.1 <= restart_delay <= 1.4,
                     "the music restarts from the beginning of the tune",
                     f"best match r={r:.2f} with the tune starting {restart_delay:+.2f} s after the click; "
                     f"1 s off r={shifted:.2f}")
        checks.check(r - shifted >= 0.3, "the match with the opening is far better than a shifted one",
                     f"r={r:.2f} against r={shifted:.2f}")


if __name__ == "__main__":
    harness.main("music_switch", [switch_off_and_on])
