"""智力开发 through the real program, in one session: each of its ten buttons opens its game window (no
fatal box), the game draws itself (more than a blank stage), a first touch or key is taken, and the
exit button or Escape closes it; the subject window answers again after each."""

import os

import harness
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone
import scene

GAMES = [("初级拼图", "cjpt"), ("高级拼图", "gjpt"), ("打地鼠", "dds"), ("连连看", "llk"), ("少儿涂色", "sets"),
         ("少儿绘画", "sehh"), ("找出不同", "zcbt"), ("超级方块", "cjfk"), ("趣味九宫", "qwjg"), ("益智游戏", "yzyx")]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)
# A first touch per game, in window coordinates (a piece, a hole, a tile, a page, the canvas, a panel,
# a card …); for 超级方块 the Left key instead.
FIRST_TOUCH = {"cjpt": (730, HEADER + 280), "gjpt": (90, HEADER + 300), "dds": (450, HEADER + 300),
               "llk": (300, HEADER + 280), "sets": (80, HEADER + 60), "sehh": (380, HEADER + 280),
               "zcbt": (200, HEADER + 300), "qwjg": (450, HEADER + 280), "yzyx": (300, HEADER + 200)}


def close(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def colours_in_stage(shot):
    """How many distinct (coarsely binned) colours the stage shows: a drawn game has many."""
    seen = set()
    for y in range(HEADER + 10, SIZE[1] - 20, 7):
        for x in range(20, SIZE[0] - 20, 7):
            r, g, b = shot.pixel(x, y)
            seen.add((r // 32, g // 32, b // 32))
    return len(seen)


def settled(session, window):
    """The window once it stops changing, or as it is after a few seconds for the games that keep
    moving by themselves (moles, falling blocks)."""
    try:
        return session.wait_until_stable(window, timeout=4)[0]
    except harness.HarnessError:
        return session.screenshot(window)


def subject_answers(session, window, places):
    left, top = places[9]
    session.move(window.x + 60, window.y + 640)
    session.move(window.x + left + 60, window.y + top + 14)
    lit, _ = session.wait_until_stable(window)
    return scene.matching_fraction(lit.crop(left, top, *BUTTON), face("button_hot.jpg"), tolerance=12)


def ten_buttons(checks):
    artefacts = harness.artefact_dir("zlkfs")
    with harness.Session(audio="dummy") as session:
        home = os.path.join(session.tmp, "home")
        session.start({"XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CONFIG_HOME": os.path.join(home, "config")})
        main = session.wait_for_main_window()
        subject = open_subject(session, main, 6)
        places = buttons(232, 10)
        for index, (title, library) in enumerate(GAMES):
            left, top = places[index]
            session.click(subject.x + left + 60, subject.y + top + 14)
            try:
                window = session.wait_for_window(title, SIZE)
            except harness.HarnessError as error:
                checks.check(False, f"{title} opens its game window", str(error)[:300])
                continue
            shot = settled(session, window)
            shot.save(os.path.join(artefacts, f"{library}.png"))
            sky = shot.pixel(450, 8)
            checks.check(window.size == SIZE and session.running() and close(sky, (0x7C, 0xC6, 0xEE), 60),
                         f"{title} opens its 900x675 game window", f"{window!r}, header {sky}")
            colours = colours_in_stage(shot)
            checks.check(colours >= 6, f"{title} draws its game", f"{colours} colours on the stage")
            if library == "cjfk":
                session.move(window.x + 450, window.y + 400)
                session.xdotool("key", "Left")
            else:
                x, y = FIRST_TOUCH[library]
                session.click(window.x + x, window.y + y)
            after = settled(session, window)
            after.save(os.path.join(artefacts, f"{library}_touched.png"))
            checks.check(session.running() and bool(session.find_windows(title)),
                         f"{title} takes a first touch and keeps running",
                         f"{after.differing_pixels(shot)} pixels changed")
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
    harness.main("zlkfs", [ten_buttons])
