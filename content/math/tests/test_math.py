# SPDX-License-Identifier: GPL-3.0-or-later
"""数学学习 through the real program, in one session: each of its eight buttons opens its activity window,
which closes by its exit button or Escape while the subject window answers again; in 乘法口诀 the chant
is heard with its lines lit one after another, in 初级算数 a level opens a quiz with its number pad, and in
认识数字's 写一写 the 1 is traced with the keys alone (Tab, then Space held)."""

import os
import time

import audio
import harness
import imaging
from subject_e2e import HEADER, Subject, near, start

ACTIVITIES = [("认识数字", "rssz"), ("识别数字", "sbsz"), ("加法口诀", "jfkj"), ("乘法口诀", "cfkj"),
              ("初级算数", "cjss"), ("高级算数", "gjss"), ("数学乐园", "sxly"), ("趣味数学", "qwsx")]
CHANT_BUTTON = (529, HEADER + 194)   # 从头读 in 乘法口诀
TRIANGLE = (12, HEADER + 10, 876, 9 * 59)
LEVEL_ONE = (135, HEADER + 183)      # the first level button of an eight-level page
PAD_OK = (648 + 228 * 5 // 6, HEADER + 130 + 400 * 7 // 8)
ACCENT = (0xFF, 0x8A, 0x3D)
WRITE_BUTTON = (554, HEADER + 180)   # 写一写 in 认识数字's menu
DIGIT_BOX = (300, HEADER + 24, 260, 416)
ONE_INK = (0xFF, 0x98, 0x00)         # the colour 1 is traced in
GOOD = (0x4C, 0xAF, 0x50)


def count_near(image, colour, tolerance=30):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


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


def digit_traced_with_the_keys(checks, session, window, artefacts):
    """写一写 with the keys alone, as X delivers them: Tab reaches the drawing, Space held traces the 1."""
    session.click(window.x + WRITE_BUTTON[0], window.y + WRITE_BUTTON[1])
    time.sleep(1.0)
    before = count_near(session.screenshot(window).crop(*DIGIT_BOX), ONE_INK)
    session.xdotool("key", "Tab")
    time.sleep(0.3)
    session.xdotool("keydown", "space")
    time.sleep(3.0)
    session.xdotool("keyup", "space")
    time.sleep(0.5)
    shot = session.screenshot(window)
    shot.save(os.path.join(artefacts, "rssz_traced_by_keys.png"))
    after = count_near(shot.crop(*DIGIT_BOX), ONE_INK)
    checks.check(before < 200 and after > 6000, "认识数字: the 1 is traced with Tab and Space held",
                 f"traced pixels {before} before, {after} after")


def eight_buttons(checks):
    artefacts = harness.artefact_dir("math")
    with harness.Session() as session:
        # Without the music the chant is heard alone. The stage is bare at its bottom-right corner in every
        # activity (乘法口诀's table now reaches down to the stage's foot in the middle).
        main = start(session, music=False)
        subject = Subject(session, main, 3, len(ACTIVITIES))
        for step in subject.activities(checks, ACTIVITIES, artefacts, paper=(885, 665)):
            if step.name == "rssz":
                digit_traced_with_the_keys(checks, session, step.window, artefacts)
            if step.name == "cfkj":
                chant_is_heard_and_lit(checks, session, step.window, artefacts)
            if step.name == "cjss":
                quiz_opens(checks, session, step.window, artefacts)


if __name__ == "__main__":
    harness.main("math", [eight_buttons])
