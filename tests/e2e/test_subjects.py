# SPDX-License-Identifier: GPL-3.0-or-later
"""The subject windows with the real pointer: a click on a subject picture opens its window with the
subject's background, the photo frame and the captioned buttons; a button lights up under the pointer;
pressing one runs its content module and the window comes back; the exit hot spot closes the window and
the main menu answers again."""

import os
import shutil
import subprocess
import time

import harness
import imaging
import scene

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SUBJECTS = os.path.join(SOURCE, "assets", "subjects")
SIZE = (900, 675)
BUTTON = (120, 28)
COLUMNS = (173, 334)
CAPTION_OUTSIDE = (128, 0, 0)
CAPTION_OVER = (236, 236, 236)


def buttons(first_row, count):
    """(left, top) of each button in reading order."""
    return [(COLUMNS[i % 2], first_row + (i // 2) * 56) for i in range(count)]


def expected_window(subject, scene_top):
    """The subject window drawn from the committed artwork: the background and the frame, the surface
    moved up by `-scene_top` pixels (the buttons are left out)."""
    argv = ["convert", "-size", "900x675", "xc:black",
            os.path.join(SUBJECTS, subject + ".jpg"), "-geometry", f"+0{scene_top:+d}", "-composite",
            scene.asset("frame_default.jpg"), "-geometry", f"+591{286 + scene_top:+d}", "-composite",
            scene.asset("frame_overlay.png"), "-geometry", f"+586{200 + scene_top:+d}", "-composite",
            "-depth", "8", "ppm:-"]
    return scene._parse_ppm(subprocess.run(argv, stdout=subprocess.PIPE, check=True).stdout)


def face(name):
    data = subprocess.run(["convert", scene.asset(name), "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                          check=True).stdout
    return scene._parse_ppm(data)


def count_near(image, colour, tolerance=40):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3)
               if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


def share_outside_buttons(shot, wanted, places, rows):
    """Matching share over the rows [0, rows) of the window, leaving out the button rectangles."""
    good = total = 0
    for y in range(0, rows, 3):
        for x in range(0, SIZE[0], 3):
            if any(left <= x < left + BUTTON[0] and top <= y < top + BUTTON[1] for left, top in places):
                continue
            total += 1
            good += imaging.colour_distance(shot.pixel(x, y), wanted.pixel(x, y)) <= 12
    return good / total


def wait_for_file_line(path, line, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            with open(path, encoding="utf-8") as f:
                if line in f.read().splitlines():
                    return True
        except OSError:
            pass
        time.sleep(0.05)
    return False


def wait_gone(session, title, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not session.find_windows(title):
            return True
        time.sleep(0.1)
    return False


def open_subject(session, main, row):
    left, top, width, height = scene.rect(row)
    session.click(main.x + left + width // 2, main.y + top + height // 2)
    title = scene.row(row)[1]
    return session.wait_for_window(title, SIZE)


def chinese_window_path(checks):
    artefacts = harness.artefact_dir("subjects")
    with harness.Session() as session:
        shutil.copy(os.path.join(harness.build_dir(), "testmodules", "cxsm.dll"),
                    os.path.join(session.run_dir, "cxsm.dll"))
        marker = os.path.join(session.tmp, "marker.txt")
        session.start({"KALINDO_TEST_MARKER": marker})
        main = session.wait_for_main_window()

        window = open_subject(session, main, 2)
        checks.check(window.size == SIZE, "clicking 语文学习 opens its 900x675 window", repr(window))
        session.move(window.x + 60, window.y + 640)
        shot, _ = session.wait_until_stable(window)
        shot.save(os.path.join(artefacts, "chinese.png"))

        places = buttons(272, 8)
        wanted = expected_window("语文", 0)
        share = share_outside_buttons(shot, wanted, places, SIZE[1])
        checks.check(share >= 0.95, "the window shows the subject background with the photo frame",
                     f"{share:.1%} of the pixels outside the buttons match the artwork")

        normal, hot = face("button_normal.jpg"), face("button_hot.jpg")
        crops = [shot.crop(left, top, *BUTTON) for left, top in places]
        faces = [scene.matching_fraction(c, normal, tolerance=12) for c in crops]
        captions = [count_near(c, CAPTION_OUTSIDE) for c in crops]
        checks.check(all(f >= 0.6 for f in faces), "eight buttons show the normal face",
                     f"face match per button: {[round(f, 2) for f in faces]}")
        checks.check(all(n >= 25 for n in captions), "each button carries a dark red caption",
                     f"caption pixels per button: {captions}")
        distinct = len({c.rgb for c in crops})
        checks.check(distinct == 8, "the eight captions differ", f"{distinct} distinct buttons")

        # Hovering lights the button: the hot face with a light caption; its neighbours stay as they were.
        left, top = places[2]
        session.move(window.x + left + 60, window.y + top + 14)
        lit, _ = session.wait_until_stable(window)
        lit.save(os.path.join(artefacts, "chinese_hover.png"))
        lit_button = lit.crop(left, top, *BUTTON)
        checks.check(scene.matching_fraction(lit_button, hot, tolerance=12) >= 0.6 and
                     count_near(lit_button, CAPTION_OVER) >= 25,
                     "the button under the pointer shows the hot face and a light caption",
                     f"hot face {scene.matching_fraction(lit_button, hot, tolerance=12):.1%}, "
                     f"{count_near(lit_button, CAPTION_OVER)} light caption pixels")
        others = sum(lit.crop(l, t, *BUTTON).differing_pixels(crops[i]) for i, (l, t) in enumerate(places)
                     if i != 2)
        checks.check(others == 0, "the other buttons stay unlit", f"{others} pixels changed")

        # Pressing 初学声母 runs the test module (it writes its marker) and the window comes back.
        left, top = places[0]
        session.click(window.x + left + 60, window.y + top + 14)
        ran = wait_for_file_line(marker, "ywxxs_cxsm ran")
        checks.check(ran, "pressing 初学声母 runs the module's entry", f"marker at {marker}")
        loaded = [p for p in session.mapped_files() if p.endswith("/cxsm.dll")]
        checks.check(loaded == [os.path.join(session.run_dir, "cxsm.dll")],
                     "the module was loaded from the run directory", f"{loaded}")
        still = session.find_windows("语文学习")
        checks.check(len(still) == 1 and session.running(), "the subject window is there after the activity",
                     f"{still}")

        # The exit hot spot closes the window and the menu answers again.
        session.move(window.x + 824 + 24, window.y + 170 + 24)
        session.click(window.x + 824 + 24, window.y + 170 + 24)
        checks.check(wait_gone(session, "语文学习"), "the exit hot spot closes the window")
        left, top, width, height = scene.rect(3)
        session.move(main.x + 20, main.y + 20)
        session.move(main.x + left + width // 2, main.y + top + height // 2)
        menu, _ = session.wait_until_stable(main)
        menu.save(os.path.join(artefacts, "menu_after.png"))
        hot_item = scene.expected({3: scene.row(3)[5]}).crop(left, top, width, height)
        share = scene.matching_fraction(menu.crop(left, top, width, height), hot_item)
        checks.check(share >= 0.97, "back on the menu, hovering 数学学习 lights it", f"{share:.1%} match")


def module_with_its_own_window(checks):
    """A module that opens a window of its own runs a nested event loop inside the button's click; the
    subject window waits under it and answers again once the activity's window is closed."""
    artefacts = harness.artefact_dir("subjects")
    with harness.Session(audio="dummy") as session:
        shutil.copy(os.path.join(harness.build_dir(), "testmodules", "cxym.dll"),
                    os.path.join(session.run_dir, "cxym.dll"))
        marker = os.path.join(session.tmp, "marker.txt")
        session.start({"KALINDO_TEST_MARKER": marker})
        main = session.wait_for_main_window()
        window = open_subject(session, main, 2)
        places = buttons(272, 8)
        left, top = places[1]
        session.click(window.x + left + 60, window.y + top + 14)
        activity = session.wait_for_window("testmodule")
        shot, _ = session.wait_until_stable()
        shot.save(os.path.join(artefacts, "module_window.png"))
        checks.check(wait_for_file_line(marker, "ywxxs_cxym started"), "pressing 初学韵母 starts the activity")
        with open(marker, encoding="utf-8") as f:
            running = f.read()
        checks.check("ywxxs_cxym returned" not in running, "the entry has not returned while its window shows")
        session.click(activity.x + activity.width // 2, activity.y + activity.height // 2)
        checks.check(wait_for_file_line(marker, "ywxxs_cxym returned"),
                     "closing the activity's window returns from the entry")
        checks.check(wait_gone(session, "testmodule"), "the activity's window is gone")

        # The subject window answers again: a button lights under the pointer.
        left, top = places[4]
        session.move(window.x + 60, window.y + 640)
        session.move(window.x + left + 60, window.y + top + 14)
        lit, _ = session.wait_until_stable(window)
        lit_button = lit.crop(left, top, *BUTTON)
        share = scene.matching_fraction(lit_button, face("button_hot.jpg"), tolerance=12)
        checks.check(share >= 0.6, "afterwards the subject window's buttons light up again", f"{share:.1%}")
        checks.check(session.running(), "the program keeps running")


def english_window_is_raised(checks):
    artefacts = harness.artefact_dir("subjects")
    with harness.Session(audio="dummy") as session:
        session.start()
        main = session.wait_for_main_window()
        window = open_subject(session, main, 4)
        session.move(window.x + 60, window.y + 640)
        shot, _ = session.wait_until_stable(window)
        shot.save(os.path.join(artefacts, "english.png"))
        places = buttons(304, 4)
        rows = SIZE[1] - 8
        raised = share_outside_buttons(shot, expected_window("英语", -8), places, rows)
        in_place = share_outside_buttons(shot, expected_window("英语", 0), places, rows)
        checks.check(raised >= 0.95 and in_place < raised - 0.2,
                     "英语学习 draws its background and frame 8 pixels higher",
                     f"{raised:.1%} match raised, {in_place:.1%} in place")
        normal = face("button_normal.jpg")
        faces = [scene.matching_fraction(shot.crop(l, t, *BUTTON), normal, tolerance=12) for l, t in places]
        checks.check(all(f >= 0.6 for f in faces), "its four buttons keep their places",
                     f"{[round(f, 2) for f in faces]}")
        session.click(window.x + 823 + 24, window.y + 163 + 24)
        checks.check(wait_gone(session, "英语学习"), "its exit hot spot at (823,163) closes it")


if __name__ == "__main__":
    harness.main("subjects", [chinese_window_path, module_with_its_own_window, english_window_is_raised])
