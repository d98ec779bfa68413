# SPDX-License-Identifier: GPL-3.0-or-later
"""A parent changes the frame photo: opens the settings from the main menu, chooses a picture in the
real file dialog by typing its path, confirms, leaves the settings, and sees the photo in the main
menu's frame. Then resets it to the built-in photo after answering the question box."""

import os
import shutil
import struct
import time

import harness
import imaging
from harness import Session

FIXTURES = os.environ.get("KALINDO_FIXTURES") or os.path.join(harness._SOURCE_DIR, "tests", "fixtures")
SETTINGS_SIZE = (625, 418)
PHOTO_IN_MAIN = (613, 152)       # the frame photo's corner in the main window
PHOTO_IN_SETTINGS = (325, 120)   # and in the settings window
PREVIEW = (42, 88, 250, 188)
# The part of a frame photo (relative to its corner) that the overlay leaves fully uncovered.
CLEAR = (50, 44, 150, 100)
LOAD, CONFIRM, DEFAULT, EXIT = (45, 296), (176, 296), (46, 336), (176, 336)
BUTTON = (115, 27)


def centre_of(window, corner):
    return window.x + corner[0] + BUTTON[0] // 2, window.y + corner[1] + BUTTON[1] // 2


def stored_photo_rgb(path):
    """The 250x188 pixels of a stored photo file as top-down RGB rows, from its own bottom-up BGR rows."""
    with open(path, "rb") as f:
        data = f.read()
    width, height = struct.unpack_from("<ii", data, 18)
    offset = struct.unpack_from("<I", data, 10)[0]
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        bgr = data[start : start + width * 3]
        rows.append(bytes(v for i in range(0, len(bgr), 3) for v in (bgr[i + 2], bgr[i + 1], bgr[i])))
    return imaging.Image(width, height, b"".join(rows)), len(data), (width, height)


def clear_part(shot, corner):
    return shot.crop(corner[0] + CLEAR[0], corner[1] + CLEAR[1], CLEAR[2], CLEAR[3])


def wait_gone(s, title, timeout=10):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if not s.find_windows(title):
            return True
        time.sleep(0.1)
    return False


def open_settings(s, main):
    # The settings item at (190, 613), 120x42: point at it first, as a hand would, then click.
    s.move(main.x + 250, main.y + 634)
    time.sleep(0.2)
    s.click(main.x + 250, main.y + 634)
    return s.wait_for_window("设置", SETTINGS_SIZE, timeout=15)


def choose_and_store_a_photo(checks):
    with Session() as s:
        picture = os.path.join(s.tmp, "holiday.jpg")
        shutil.copyfile(os.path.join(FIXTURES, "settings", "sunny_hill_400x300.jpg"), picture)
        photo_file = os.path.join(s.run_dir, "xkt.bmp")
        if os.path.exists(photo_file):
            os.remove(photo_file)
        s.start()
        main = s.wait_for_main_window()
        before, _ = s.wait_until_stable(main)
        out = harness.artefact_dir("settings")

        settings = open_settings(s, main)
        centre = (settings.x + 625 / 2, settings.y + 418 / 2)
        checks.check(abs(centre[0] - harness.SCREEN_WIDTH / 2) <= 1 and abs(centre[1] - harness.SCREEN_HEIGHT / 2) <= 1,
                     "the settings window opens centred on the screen", repr(settings))
        opened, _ = s.wait_until_stable(settings)
        opened.save(os.path.join(out, "settings_opened.png"))
        default_in_settings = clear_part(opened, PHOTO_IN_SETTINGS)

        # The real file dialog: type the picture's path and press Enter.
        s.click(*centre_of(settings, LOAD))
        dialog = s.wait_for_window("加载图片", timeout=15)
        s.xdotool("windowfocus", "--sync", dialog.id, check=False)
        time.sleep(0.5)
        s.screenshot(dialog).save(os.path.join(out, "dialog.png"))
        s.xdotool("type", "--delay", "20", picture)
        time.sleep(0.3)
        s.xdotool("key", "Return")
        checks.check(wait_gone(s, "加载图片"), "the dialog takes the typed path and closes")

        chosen, _ = s.wait_until_stable(settings)
        chosen.save(os.path.join(out, "settings_chosen.png"))
        preview = chosen.crop(*PREVIEW)
        checks.check(preview.distinct_colours() > 20, "the preview shows the chosen picture",
                     f"{preview.distinct_colours()} colours")
        checks.check(not os.path.exists(photo_file), "choosing alone stores nothing")

        s.click(*centre_of(settings, CONFIRM))
        deadline = time.monotonic() + 10
        while not os.path.exists(photo_file) and time.monotonic() < deadline:
            time.sleep(0.05)
        checks.check(os.path.exists(photo_file), "confirm writes xkt.bmp")
        stored, size, dimensions = stored_photo_rgb(photo_file)
        checks.check(size == 54 + 141376 and dimensions == (250, 188), "the stored photo is 250x188, 24 bits",
                     f"{size} bytes, {dimensions}")
        confirmed, _ = s.wait_until_stable(settings)
        confirmed.save(os.path.join(out, "settings_confirmed.png"))
        checks.check(preview.differing_pixels(stored) == 0, "the stored photo holds the preview's pixels",
                     f"{preview.differing_pixels(stored)} differ")
        in_settings = clear_part(confirmed, PHOTO_IN_SETTINGS)
        checks.check(in_settings.differing_pixels(stored.crop(*CLEAR)) == 0
                     and in_settings.differing_pixels(default_in_settings) > 1000,
                     "the settings frame shows the new photo")

        s.click(*centre_of(settings, EXIT))
        checks.check(wait_gone(s, "设置"), "the exit button closes the settings window")
        after, _ = s.wait_until_stable(main)
        after.save(os.path.join(out, "main_after_confirm.png"))
        shown = clear_part(after, PHOTO_IN_MAIN)
        checks.check(shown.differing_pixels(stored.crop(*CLEAR)) == 0, "the main menu's frame shows the photo",
                     f"{shown.differing_pixels(stored.crop(*CLEAR))} pixels differ")
        checks.check(shown.differing_pixels(clear_part(before, PHOTO_IN_MAIN)) > 1000,
                     "and no longer the built-in photo")

        # Back to the built-in photo: the question box, answered with Enter (its OK is the default).
        settings = open_settings(s, main)
        s.wait_until_stable(settings)
        s.click(*centre_of(settings, DEFAULT))
        question = s.wait_for_window("提示", timeout=15)
        s.screenshot(question).save(os.path.join(out, "reset_question.png"))
        s.xdotool("windowfocus", "--sync", question.id, check=False)
        time.sleep(0.3)
        s.xdotool("key", "Return")
        checks.check(wait_gone(s, "提示"), "the question box closes")
        deadline = time.monotonic() + 10
        while os.path.exists(photo_file) and time.monotonic() < deadline:
            time.sleep(0.05)
        checks.check(not os.path.exists(photo_file), "the reset deletes xkt.bmp")
        s.click(*centre_of(settings, EXIT))
        wait_gone(s, "设置")
        reset, _ = s.wait_until_stable(main)
        reset.save(os.path.join(out, "main_after_reset.png"))
        checks.check(clear_part(reset, PHOTO_IN_MAIN).differing_pixels(clear_part(before, PHOTO_IN_MAIN)) == 0,
                     "the main menu's frame shows the built-in photo again")

        # The exit hot spot of the main window ends the program normally.
        s.click(main.x + 808, main.y + 24)
        checks.check(s.wait_exit(10) == 0, "the program ends with code 0")


if __name__ == "__main__":
    harness.main("settings", [choose_and_store_a_photo])
