"""数学学习 through the real program, in one session: each of its eight buttons opens its activity window,
which closes by its exit button or Escape while the subject window answers again; in 乘法口诀 the chant
is heard with its lines lit one after another, and in 初级算数 a level opens a quiz with its number pad."""

import os
import time

import audio
import harness
import imaging
from test_hover import NEUTRAL, SWITCH, wait_for_silence
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone
import scene

ACTIVITIES = [("认识数字", "rssz"), ("识别数字", "sbsz"), ("加法口诀", "jfkj"), ("乘法口诀", "cfkj"),
              ("初级算数", "cjss"), ("高级算数", "gjss"), ("数学乐园", "sxly"), ("趣味数学", "qwsx")]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)           # centre of the exit button, window coordinates
CHANT_BUTTON = (529, HEADER + 194)   # 从头读 in 乘法口诀
TRIANGLE = (12, HEADER + 16, 876, 9 * 58)
LEVEL_ONE = (135, HEADER + 183)      # the first level button of an eight-level page
PAD_OK = (648 + 228 * 5 // 6, HEADER + 130 + 400 * 7 // 8)
ACCENT = (0xFF, 0x8A, 0x3D)
GOOD = (0x4C, 0xAF, 0x50)


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def count_near(image, colour, tolerance=30):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


def subject_answers(session, window, places):
    left, top = places[7]
    session.move(window.x + 60, window.y + 640)
    session.move(window.x + left + 60, window.y + top + 14)
    lit, _ = session.wait_until_stable(window)
    return scene.matching_fraction(lit.crop(left, top, *BUTTON), face("button_hot.jpg"), tolerance=12)


def chant_is_heard_and_lit(checks, session, window, artefacts):
    start = session.audio.position()
    session.click(window.x + CHANT_BUTTON[0], window.y + CHANT_BUTTON[1])
    # Two moments a few seconds apart: a lit line each time, not the same one.
    lit_cells = []
    for moment in (2.5, 6.0):
        while session.audio.position() < start + moment:
            time.sleep(0.05)
        shot = session.screenshot(window)
        shot.save(os.path.join(artefacts, f"cfkj_chant_{moment:.1f}.png"))
        triangle = shot.crop(*TRIANGLE)
        lit_cells.append((count_near(triangle, ACCENT), triangle))
    end = start + 6.0
    envelope = session.audio.rms_envelope(start, end, 0.05)
    voiced = sum(1 for v in envelope if v > audio.SILENT_RMS * 3) * 0.05
    pauses = len(audio.bursts(envelope, 0.05))
    checks.check(voiced > 2.0 and pauses >= 2, "乘法口诀: the chant is heard, line after line",
                 f"{voiced:.1f} s voiced in the first 6 s, {pauses} stretches of sound")
    first, second = lit_cells
    moved = first[1].differing_pixels(second[1]) > 500
    checks.check(first[0] > 800 and second[0] > 800 and moved, "乘法口诀: the line being chanted is lit and moves on",
                 f"lit pixels {first[0]} then {second[0]}, the lit line moved: {moved}")


def quiz_opens(checks, session, window, artefacts):
    session.click(window.x + LEVEL_ONE[0], window.y + LEVEL_ONE[1])
    deadline = time.monotonic() + 10
    ok = None
    while time.monotonic() < deadline:
        shot = session.screenshot(window)
        ok = shot.pixel(*PAD_OK)
        if near(ok, GOOD, 30):
            break
        time.sleep(0.1)
    shot, _ = session.wait_until_stable(window)
    shot.save(os.path.join(artefacts, "cjss_quiz.png"))
    checks.check(near(ok, GOOD, 30), "初级算数: level 1 opens the quiz with its number pad", f"OK key colour {ok}")


def eight_buttons(checks):
    artefacts = harness.artefact_dir("sxxxs")
    with harness.Session() as session:
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main = session.wait_for_main_window()
        # The music off, so the chant is heard alone.
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        wait_for_silence(session)
        subject = open_subject(session, main, 3)
        places = buttons(272, 8)

        for index, (title, library) in enumerate(ACTIVITIES):
            left, top = places[index]
            session.click(subject.x + left + 60, subject.y + top + 14)
            try:
                window = session.wait_for_window(title, SIZE)
            except harness.HarnessError as error:
                checks.check(False, f"{title} opens its activity window", str(error)[:300])
                continue
            # The first activity also loads the kit and starts the voice: wait for the window's paint.
            deadline = time.monotonic() + 20
            while True:
                shot, _ = session.wait_until_stable(window)
                sky, paper = shot.pixel(450, 8), shot.pixel(450, 640)
                painted = near(sky, (0x7C, 0xC6, 0xEE), 60) and near(paper, (0xFF, 0xF8, 0xE7), 30)
                if painted or time.monotonic() > deadline:
                    break
                time.sleep(0.2)
            shot.save(os.path.join(artefacts, f"{library}.png"))
            checks.check(session.running() and painted, f"{title} opens its painted 900x675 activity window",
                         f"header {sky}, stage {paper}")
            if library == "cfkj":
                chant_is_heard_and_lit(checks, session, window, artefacts)
            if library == "cjss":
                quiz_opens(checks, session, window, artefacts)
            if index % 2 == 0:
                session.click(window.x + EXIT[0], window.y + EXIT[1])
                how = "the exit button"
            else:
                session.move(window.x + 450, window.y + 400)
                session.xdotool("key", "Escape")
                how = "Escape"
            checks.check(wait_gone(session, title), f"{how} closes {title}")
            share = subject_answers(session, subject, places)
            checks.check(share >= 0.6 and session.running(), f"after {title} the subject window answers again",
                         f"hot face {share:.1%}")


if __name__ == "__main__":
    harness.main("sxxxs", [eight_buttons])
