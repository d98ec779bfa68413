# SPDX-License-Identifier: GPL-3.0-or-later
"""英语学习 and 经典诵读 through the real program, in one session: each of their eight buttons opens its
activity window, which closes by its exit button or Escape while the subject window answers again; in
三字经 "朗读" is heard with a line lit, in 英文字母 a letter is heard when it is touched."""

import os
import time

import audio
import harness
import imaging
from subject_e2e import HEADER, Subject, start
from test_subjects import wait_gone

SUBJECTS = [
    (4, "英语学习", (823 + 24, 163 + 24), [("英文字母", "ywzm"), ("学习音标", "xxyb"), ("英语乐园", "yyly"),
                                          ("趣味英语", "qwyy")]),
    (5, "经典诵读", (824 + 24, 170 + 24), [("学唐诗", "xts"), ("百家姓", "bjx"), ("三字经", "szj"),
                                          ("弟子规", "dzg")]),
]
READ_ALOUD = (125 + 130 + 65, HEADER + 579 - 92 + 42)   # 朗读 in the reading page's control row
TEXT = (20, HEADER + 76, 860, 300)                      # the lines of the reading page
LETTER_A = (48 + 55, HEADER + 12 + 50)                  # the first letter button of 英文字母
SOFT = (0xFF, 0xE0, 0xB2)
PAPER = (10, 400)                                       # the stage's left margin, bare on every page


def count_near(image, colour, tolerance=20):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


def voiced_seconds(session, start, end):
    envelope = session.audio.rms_envelope(start, end, 0.05)
    return sum(1 for v in envelope if v > audio.SILENT_RMS * 3) * 0.05


def wait_audio(session, at):
    while session.audio.position() < at:
        time.sleep(0.05)


def reading_is_heard_and_lit(checks, session, window, artefacts):
    before = count_near(session.screenshot(window).crop(*TEXT), SOFT)
    start = session.audio.position()
    session.click(window.x + READ_ALOUD[0], window.y + READ_ALOUD[1])
    wait_audio(session, start + 2.5)
    shot = session.screenshot(window)
    shot.save(os.path.join(artefacts, "szj_reading.png"))
    lit = count_near(shot.crop(*TEXT), SOFT)
    wait_audio(session, start + 4.0)
    voiced = voiced_seconds(session, start, start + 4.0)
    checks.check(voiced > 1.5 and lit > before + 5000, "三字经: 朗读 is heard and the line being read is lit",
                 f"{voiced:.1f} s voiced in 4 s; lit band pixels {before} before, {lit} while reading")


def letter_is_heard(checks, session, window, artefacts):
    start = session.audio.position()
    session.click(window.x + LETTER_A[0], window.y + LETTER_A[1])
    wait_audio(session, start + 3.0)
    shot, _ = session.wait_until_stable(window)
    shot.save(os.path.join(artefacts, "ywzm_letter.png"))
    voiced = voiced_seconds(session, start, start + 3.0)
    checks.check(voiced > 0.8, "英文字母: touching A says its name, sound and word", f"{voiced:.1f} s voiced in 3 s")


def eight_buttons(checks):
    artefacts = harness.artefact_dir("english_classics")
    with harness.Session() as session:
        # Without the music the voice is heard alone.
        main = start(session, music=False)
        for row, subject_title, subject_exit, activities in SUBJECTS:
            subject = Subject(session, main, row, len(activities))
            for step in subject.activities(checks, activities, artefacts, paper=PAPER):
                if step.name == "szj":
                    reading_is_heard_and_lit(checks, session, step.window, artefacts)
                if step.name == "ywzm":
                    letter_is_heard(checks, session, step.window, artefacts)
            session.click(subject.window.x + subject_exit[0], subject.window.y + subject_exit[1])
            checks.check(wait_gone(session, subject_title), f"{subject_title} closes by its exit hot spot")


if __name__ == "__main__":
    harness.main("english_classics", [eight_buttons])
