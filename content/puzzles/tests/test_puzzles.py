# SPDX-License-Identifier: GPL-3.0-or-later
"""智力开发 through the real program, in one session: each of its ten buttons opens its game window (no
fatal box), the game draws itself (more than a blank stage), a first touch or key is taken, and the
exit button or Escape closes it; the subject window answers again after each."""

import os

import harness
from subject_e2e import HEADER, SIZE, Subject, start, still_or_moving

GAMES = [("初级拼图", "cjpt"), ("高级拼图", "gjpt"), ("打地鼠", "dds"), ("连连看", "llk"), ("少儿涂色", "sets"),
         ("少儿绘画", "sehh"), ("找出不同", "zcbt"), ("超级方块", "cjfk"), ("趣味九宫", "qwjg"), ("益智游戏", "yzyx")]
# A first touch per game, in window coordinates (a piece, a hole, a tile, a page, the canvas, a panel,
# a card …); for 超级方块 the Left key instead.
FIRST_TOUCH = {"cjpt": (730, HEADER + 280), "gjpt": (90, HEADER + 300), "dds": (450, HEADER + 360),
               "llk": (300, HEADER + 280), "sets": (80, HEADER + 60), "sehh": (380, HEADER + 280),
               "zcbt": (200, HEADER + 300), "qwjg": (450, HEADER + 280), "yzyx": (300, HEADER + 200)}


def colours_in_stage(shot):
    """How many distinct (coarsely binned) colours the stage shows: a drawn game has many."""
    seen = set()
    for y in range(HEADER + 10, SIZE[1] - 20, 7):
        for x in range(20, SIZE[0] - 20, 7):
            r, g, b = shot.pixel(x, y)
            seen.add((r // 32, g // 32, b // 32))
    return len(seen)


def first_touch(checks, session, step, artefacts):
    window = step.window
    colours = colours_in_stage(step.shot)
    checks.check(colours >= 6, f"{step.title} draws its game", f"{colours} colours on the stage")
    if step.name == "cjfk":
        session.move(window.x + 450, window.y + 400)
        session.xdotool("key", "Left")
    else:
        x, y = FIRST_TOUCH[step.name]
        session.click(window.x + x, window.y + y)
    after = still_or_moving(session, window)
    after.save(os.path.join(artefacts, f"{step.name}_touched.png"))
    checks.check(session.running() and bool(session.find_windows(step.title)),
                 f"{step.title} takes a first touch and keeps running",
                 f"{after.differing_pixels(step.shot)} pixels changed")


def ten_buttons(checks):
    artefacts = harness.artefact_dir("puzzles")
    with harness.Session(audio="dummy") as session:
        main = start(session)
        subject = Subject(session, main, 6, len(GAMES))
        for step in subject.activities(checks, GAMES, artefacts, settle=still_or_moving, kind="game window"):
            first_touch(checks, session, step, artefacts)


if __name__ == "__main__":
    harness.main("puzzles", [ten_buttons])
