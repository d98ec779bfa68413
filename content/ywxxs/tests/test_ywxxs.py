"""语文学习 through the real program, in one session: each of its eight buttons opens its activity window
painted in the activity look; a first touch inside leads to the activity's next page; in 学汉字上 the
child writes the first stroke of 一 with the pointer and the stroke is judged right (the green verdict);
in 成语词典 letters typed into the search find idioms; the exit button or Escape closes each activity and
the subject window answers again."""

import os
import time

import harness
import scene
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone

# Caption and library of each button, in the order the subject window shows them (two columns).
ACTIVITIES = [("初学声母", "cxsm"), ("初学韵母", "cxym"), ("认识笔画", "rsbh"), ("成语词典", "cyzd"),
              ("快乐拼音", "klpy"), ("学汉字上", "xhzs"), ("学汉字下", "xhzx"), ("趣味语文", "qwyw")]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)
# Where the first touch goes in each activity (window coordinates): the first tile, the first game.
FIRST_TOUCH = {
    "cxsm": (116, HEADER + 81), "cxym": (91, HEADER + 69), "rsbh": (98, HEADER + 71),
    "klpy": (260, HEADER + 270), "xhzs": (91, HEADER + 80), "qwyw": (170, HEADER + 250),
    "cyzd": (340, HEADER + 492), "xhzx": (91, HEADER + 80),
}
STAGE = (0, HEADER + 4, 900, 675 - HEADER - 40)
GOOD = (0x4C, 0xAF, 0x50)


def close(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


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


def painted(shot):
    return close(shot.pixel(450, 8), (0x7C, 0xC6, 0xEE), 60) and close(shot.pixel(450, 665), (0xFF, 0xF8, 0xE7), 30)


def subject_answers(session, window, places, timeout=10):
    """Hovering a content button of the subject window lights it: the window takes input again. The
    pointer goes away and back until it does, as the window may still be settling after the close."""
    left, top = places[7]
    hot = face("button_hot.jpg")
    deadline = time.monotonic() + timeout
    while True:
        session.move(window.x + 60, window.y + 640)
        session.move(window.x + left + 60, window.y + top + 14)
        lit, _ = session.wait_until_stable(window)
        share = scene.matching_fraction(lit.crop(left, top, *BUTTON), hot, tolerance=12)
        if share >= 0.6 or time.monotonic() > deadline:
            return share
        time.sleep(0.3)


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
    artefacts = harness.artefact_dir("ywxxs")
    with harness.Session() as session:
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main = session.wait_for_main_window()
        subject = open_subject(session, main, 2)
        places = buttons(272, 8)
        for index, (title, library) in enumerate(ACTIVITIES):
            left, top = places[index]
            session.click(subject.x + left + 60, subject.y + top + 14)
            try:
                window = session.wait_for_window(title, SIZE)
            except harness.HarnessError as error:
                checks.check(False, f"{title} opens its activity window", str(error)[:300])
                continue
            session.move(window.x + 450, window.y + 20)
            shot, ok = wait_for(session, window, painted)
            time.sleep(0.3)  # the first page's own drawing follows the window's
            shot = session.screenshot(window)
            shot.save(os.path.join(artefacts, f"{library}.png"))
            checks.check(window.size == SIZE and ok, f"{title} opens its activity window, painted",
                         f"header {shot.pixel(450, 8)}, stage {shot.pixel(450, 665)}")

            x, y = FIRST_TOUCH[library]
            session.click(window.x + x, window.y + y)
            session.move(window.x + 450, window.y + 20)
            after, _ = wait_for(session, window, lambda s: s.crop(*STAGE).differing_pixels(shot.crop(*STAGE)) > 5000)
            after.save(os.path.join(artefacts, f"{library}_next.png"))
            changed = after.crop(*STAGE).differing_pixels(shot.crop(*STAGE))
            checks.check(changed > 5000 and session.running(), f"{title}: the first touch opens the next page",
                         f"{changed} stage pixels changed")
            if library == "xhzs":
                write_first_stroke(checks, session, window, artefacts)
            if library == "cyzd":
                search_idioms(checks, session, window, artefacts)

            if index % 2 == 0:
                session.click(window.x + EXIT[0], window.y + EXIT[1])
                how = "the exit button"
            else:
                session.move(window.x + 450, window.y + 20)
                session.xdotool("key", "Escape")
                how = "Escape"
            checks.check(wait_gone(session, title), f"{how} closes {title}")
            share = subject_answers(session, subject, places)
            checks.check(share >= 0.6 and session.running(), f"after {title} the subject window answers again",
                         f"hot face {share:.1%}")


if __name__ == "__main__":
    harness.main("ywxxs", [eight_buttons])
