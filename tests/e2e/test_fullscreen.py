# SPDX-License-Identifier: GPL-3.0-or-later
"""Scaled to the screen: with --fullscreen the main menu covers the screen with its scene scaled to fill
it (or, on a screen smaller than the scene, to fit it), aspect kept, the rest in the scene's own colours;
on a small screen without it, every window is drawn scaled down to fit. Every item is hit where it is
drawn, and the subject windows lie exactly over the scene."""

import subprocess

import harness
import imaging
import scene

# (screen, command line, the factor the scene is drawn at, the main window's size, the share of pixels
# that must match). The scene lies in the middle of the main window; the toolkit rounds that place in
# its own logical pixels, so it may lie a pixel off the exact middle. Scaled down over the whole screen
# the scene starts between two pixels, which smooth filtering blurs a little.
SCREENS = [
    ((1920, 1080), ["--fullscreen"], 1.6, (1920, 1080), 0.97),   # wide: bands left and right
    ((1280, 1024), ["--fullscreen"], 1.422, (1280, 1024), 0.97),  # taller than the scene: bands above, below
    ((1024, 600), ["--fullscreen"], 0.888, (1024, 600), 0.9),     # smaller than the scene: fitted
    ((1024, 600), [], 0.888, (799, 599), 0.97),                   # a small screen, not full screen: fitted
]
SLACK = 1


def scaled(image, width, height):
    """`image` resized by ImageMagick to width x height, independently of the program's own scaling."""
    header = f"P6\n{image.width} {image.height}\n255\n".encode()
    out = subprocess.run(["convert", "ppm:-", "-filter", "Triangle", "-resize", f"{width}x{height}!",
                          "-depth", "8", "ppm:-"], input=header + image.rgb, stdout=subprocess.PIPE,
                         check=True).stdout
    return scene._parse_ppm(out)


def fills_the_screen_and_opens_scaled(checks):
    for (width, height), args, factor, main_size, wanted_share in SCREENS:
        tag = f"{width}x{height}{' full' if args else ''}"
        with harness.Session(screen=(width, height)) as session:
            session.start(args=args)
            main = session.wait_for_main_window(size=main_size)
            w, h = round(900 * factor), round(675 * factor)
            if args:
                checks.check((main.x, main.y) == (0, 0), f"{tag}: the main window covers the screen",
                             f"at {main.x},{main.y} size {main.width}x{main.height}")
            else:
                checks.check(main.x >= 0 and main.y >= 0 and main.x + main.width <= width
                             and main.y + main.height <= height, f"{tag}: the main window fits on the screen",
                             f"at {main.x},{main.y} size {main.width}x{main.height}")
            left, top = main.x + (main.width - w) // 2, main.y + (main.height - h) // 2
            shot, _ = session.wait_until_stable()
            shot.save(harness.artefact_dir("fullscreen") + f"/menu-{tag.replace(' ', '-')}.png")

            wanted = scaled(scene.expected(), w, h)
            places = [(left + dx, top + dy) for dx in range(-SLACK, SLACK + 1) for dy in range(-SLACK, SLACK + 1)
                      if 0 <= left + dx <= width - w and 0 <= top + dy <= height - h]
            share, (left, top) = max((scene.matching_fraction(shot.crop(x, y, w, h), wanted, tolerance=24), (x, y))
                                     for x, y in places)
            checks.check(share >= wanted_share, f"{tag}: the scene is drawn whole, scaled {factor}x and centred",
                         f"{share:.1%} of {w}x{h} pixels match the committed art scaled, at {left},{top}")

            # The bands carry the scene's edge colours (sky at the top, grass at the bottom), never the
            # desktop behind nor black.
            if not args:
                samples = []
            elif left > 0:
                samples = [(left // 2, 5), (left // 2, height - 5), (width - left // 2, 5)]
            else:
                samples = [(width // 2, top // 2), (width // 2, height - top // 2 - 1)]
            for x, y in samples:
                colour = shot.pixel(x, y)
                edge = wanted.pixel(min(max(x - left, 0), w - 1), min(max(y - top, 0), h - 1))
                distance = imaging.colour_distance(colour, edge)
                checks.check(distance <= 80, f"{tag}: the band at ({x}, {y}) continues the scene's edge",
                             f"band {colour}, scene edge {edge}, distance {distance:.0f}")

            # A click on the scaled 语文学习 item opens its window exactly over the scene.
            item_left, item_top, item_w, item_h = scene.rect(2)
            cx = left + round((item_left + item_w / 2) * factor)
            cy = top + round((item_top + item_h / 2) * factor)
            session.click(cx, cy)
            subject = session.wait_for_window("语文学习", (w, h))
            checks.check(abs(subject.x - left) <= SLACK and abs(subject.y - top) <= SLACK,
                         f"{tag}: the subject window lies over the scene",
                         f"at {subject.x},{subject.y} size {subject.width}x{subject.height}")
            session.wait_until_stable(subject)
            session.screenshot().save(harness.artefact_dir("fullscreen") + f"/subject-{tag.replace(' ', '-')}.png")
            session.xdotool("key", "Escape")
            gone = session._wait_for(lambda: not session.find_windows("语文学习"), 10, "the subject window to close")
            checks.check(gone and session.running(), f"{tag}: Escape closes it and the menu stays",
                         f"running: {session.running()}")

            # The exit hot spot, scaled like everything else, ends the program.
            ex, ey, ew, eh = scene.EXIT_HOT_SPOT
            session.click(left + round((ex + ew / 2) * factor), top + round((ey + eh / 2) * factor))
            code = session.wait_exit(10)
            checks.check(code == 0, f"{tag}: the scaled exit hot spot ends the program", f"exit code {code}")


if __name__ == "__main__":
    harness.main("fullscreen", [fills_the_screen_and_opens_scaled])
