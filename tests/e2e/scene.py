# SPDX-License-Identifier: GPL-3.0-or-later
"""The main menu as it should look, drawn independently of the program: ImageMagick composites the
committed artwork at the places of the scene table, and tests compare that with the real screen."""

import os
import subprocess

import imaging

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                      "assets", "media")

# (row, what, left, top, picture at creation, hot picture), in creation (= drawing) order.
SCENE = [
    (1, "看图识物", 408, 98, "item_objects_normal.png", "item_objects_hot.png"),
    (2, "语文学习", 408, 190, "item_chinese_normal.png", "item_chinese_hot.png"),
    (3, "数学学习", 408, 282, "item_math_normal.png", "item_math_hot.png"),
    (4, "英语学习", 472, 374, "item_english_normal.png", "item_english_hot.png"),
    (5, "经典诵读", 672, 414, "item_classics_normal.png", "item_classics_hot.png"),
    (6, "智力开发", 472, 466, "item_puzzles_normal.png", "item_puzzles_hot.png"),
    (7, "娱乐综合", 672, 506, "item_fun_normal.png", "item_fun_hot.png"),
    (8, "frame photo", 613, 152, "frame_default.jpg", None),
    (9, "frame overlay", 608, 66, "frame_overlay.png", None),
    (10, "web item", 30, 613, "item_web_normal.png", "item_web_hot.png"),
    (11, "settings item", 190, 613, "item_settings_normal.png", "item_settings_hot.png"),
    (12, "help item", 320, 616, "item_help_normal.png", "item_help_hot.png"),
    (13, "speaker", 780, 622, "speaker_on.png", None),
    (14, "sound switch", 690, 618, "toggle_sound_on.png", None),
]

EXIT_HOT_SPOT = (780, 2, 56, 44)


def asset(name):
    return os.path.join(ASSETS, name)


def picture_size(name):
    out = subprocess.run(["identify", "-format", "%w %h\n", asset(name)], stdout=subprocess.PIPE,
                         check=True).stdout.decode().split()
    return int(out[0]), int(out[1])


def row(number):
    for entry in SCENE:
        if entry[0] == number:
            return entry
    raise KeyError(number)


def rect(number):
    """(left, top, width, height) of a row's sprite in its picture at creation."""
    _, _, left, top, picture, _ = row(number)
    width, height = picture_size(picture)
    return left, top, width, height


def expected(pictures=None):
    """The 900x675 scene with every row's picture at creation, or the one given in `pictures`
    ({row: asset name}), composited over bg_main."""
    pictures = pictures or {}
    argv = ["convert", asset("bg_main.gif") + "[0]", "-alpha", "off"]
    for number, _, left, top, picture, _ in SCENE:
        chosen = pictures.get(number, picture)
        argv += [asset(chosen), "-geometry", f"+{left}+{top}", "-composite"]
    argv += ["-depth", "8", "ppm:-"]
    data = subprocess.run(argv, stdout=subprocess.PIPE, check=True).stdout
    return _parse_ppm(data)


def _parse_ppm(data):
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos : pos + 1].isspace():
            pos += 1
        if data[pos : pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end : end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return imaging.Image(width, height, data[pos + 1 : pos + 1 + width * height * 3])


def matching_fraction(actual, wanted, tolerance=6):
    """Share of pixels whose colours agree within `tolerance` per channel (blending rounds differently)."""
    a, b = actual.rgb, wanted.rgb
    good = 0
    total = len(a) // 3
    for i in range(0, len(a), 3):
        if abs(a[i] - b[i]) <= tolerance and abs(a[i + 1] - b[i + 1]) <= tolerance and abs(a[i + 2] - b[i + 2]) <= tolerance:
            good += 1
    return good / total if total else 1.0
