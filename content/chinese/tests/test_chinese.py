# SPDX-License-Identifier: GPL-3.0-or-later
"""语文学习 through the real program, in one session: each of its eight buttons opens its activity window
painted in the activity look; a first touch inside leads to the activity's next page; in 学汉字上 the
child writes the first stroke of 一 with the pointer and the stroke is judged right (the green verdict);
in 成语词典 letters typed into the search find idioms; the exit button or Escape closes each activity and
the subject window answers again."""

import os
import time

import harness
from subject_e2e import HEADER, REST, Subject, a_moment, start

# Caption and library of each button, in the order the subject window shows them (two columns).
ACTIVITIES = [("初学声母", "cxsm"), ("初学韵母", "cxym"), ("认识笔画", "rsbh"), ("成语词典", "cyzd"),
              ("快乐拼音", "klpy"), ("学汉字上", "xhzs"), ("学汉字下", "xhzx"), ("趣味语文", "qwyw")]
# Where the first touch goes in each activity (window coordinates): the first tile, the first game; in
# 学汉字上 the seventh tile, 一 (the lesson begins 天 地 人 你 我 他 一), whose first stroke is written below.
FIRST_TOUCH = {
    "cxsm": (116, HEADER + 81), "cxym": (91, HEADER + 69), "rsbh": (98, HEADER + 71),
    "klpy": (260, HEADER + 270), "xhzs": (707, HEADER + 80), "qwyw": (170, HEADER + 250),
    "cyzd": (340, HEADER + 492), "xhzx": (91, HEADER + 80),
}
STAGE = (0, HEADER + 4, 900, 675 - HEADER - 40)
GOOD = (0x4C, 0xAF, 0x50)


def count_near(image, colour, tolerance=40):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if all(abs(a[i + k] - colour[k]) <= tolerance for k in range(3)))


def wait_for(session, window, test, timeout=15):
    """Polls screen grabs of the window until `test(shot)` holds; returns the last grab and whether it
    held. (The search page's text cursor blinks, so waiting for a still screen would never end.)"""
    deadline = time.monotonic() + timeout
    while True:
        shot = session.screenshot(window)
        if test(shot) or time.monotonic() > deadline:
            return shot, test(shot)
        time.sleep(0.1)


def first_touch(checks, session, step, artefacts):
    window, first = step.window, step.shot.crop(*STAGE)
    x, y = FIRST_TOUCH[step.name]
    session.click(window.x + x, window.y + y)
    session.move(window.x + REST[0], window.y + REST[1])
    after, _ = wait_for(session, window, lambda s: s.crop(*STAGE).differing_pixels(first) > 5000)
    after.save(os.path.join(artefacts, f"{step.name}_next.png"))
    changed = after.crop(*STAGE).differing_pixels(first)
    checks.check(changed > 5000 and session.running(), f"{step.title}: the first touch opens the next page",
                 f"{changed} stage pixels changed")


def write_first_stroke(checks, session, window, artefacts):
    """On the card of 一: 写一写, then a drag along the stroke's line, left to right."""
    session.click(window.x + 332, window.y + HEADER + 485)
    time.sleep(0.4)
    view_x, view_y, side = window.x + 30 + 2, window.y + HEADER + 14 + 2, 396

    def at(x, y):  # stroke data (1024 box, y up) to the screen
        return int(view_x + x * side / 1024), int(view_y + (900 - y) * side / 1024)

    session.move(*at(121, 393))
    session.press()
    for k in range(1, 21):
        session.move(*at(121 + (920 - 121) * k / 20, 393 + 8 * k / 20))
        time.sleep(0.02)
    session.release()
    time.sleep(0.6)
    shot = session.screenshot(window)
    shot.save(os.path.join(artefacts, "xhzs_written.png"))
    green = count_near(shot.crop(460, HEADER + 372, 410, 48), GOOD, 30)
    checks.check(green >= 80, "学汉字上: the first stroke of 一, written with the pointer, is judged right",
                 f"{green} green verdict pixels")


def search_idioms(checks, session, window, artefacts):
    results = (28, HEADER + 232, 844, 336)
    before = session.screenshot(window).crop(*results)
    session.xdotool("type", "--delay", "80", "hstz")
    shot, _ = wait_for(session, window, lambda s: s.crop(*results).differing_pixels(before) > 2000)
    shot.save(os.path.join(artefacts, "cyzd_search.png"))
    changed = shot.crop(*results).differing_pixels(before)
    checks.check(changed > 2000, "成语词典: typing hstz shows idioms found", f"{changed} pixels of results drawn")


def eight_buttons(checks):
    artefacts = harness.artefact_dir("chinese")
    with harness.Session() as session:
        main = start(session)
        subject = Subject(session, main, 2, len(ACTIVITIES))
        # Each first page is taken a moment after the window's paint: its own drawing follows.
        for step in subject.activities(checks, ACTIVITIES, artefacts, paper=(450, 665), settle=a_moment):
            first_touch(checks, session, step, artefacts)
            if step.name == "xhzs":
                write_first_stroke(checks, session, step.window, artefacts)
            if step.name == "cyzd":
                search_idioms(checks, session, step.window, artefacts)


if __name__ == "__main__":
    harness.main("chinese", [eight_buttons])
