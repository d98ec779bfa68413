# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up and the two normal ways of ending, seen from outside: the splash, the rounded centred main
window with its scene, the music, the exit hot spot, and closing through the window manager."""

import os
import time

import audio
import harness
import scene
import x11
from harness import MAIN_SIZE, ROOT_COLOUR, SCREEN_HEIGHT, SCREEN_WIDTH, SPLASH_SIZE

CENTRED_MAIN = ((SCREEN_WIDTH - MAIN_SIZE[0]) // 2, (SCREEN_HEIGHT - MAIN_SIZE[1]) // 2)
CENTRED_SPLASH = ((SCREEN_WIDTH - SPLASH_SIZE[0]) // 2, (SCREEN_HEIGHT - SPLASH_SIZE[1]) // 2)

# Window pixels cut away by the rounded shape, and pixels of its straight edges that must stay.
OUTSIDE_SHAPE = [(0, 0), (899, 0), (0, 674), (899, 674), (6, 6), (893, 668)]
INSIDE_SHAPE = [(450, 0), (0, 337), (899, 337), (450, 674), (29, 0), (0, 29)]


def _centre(rect):
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def start_and_look(checks):
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        checks.check((main.x, main.y) == CENTRED_MAIN, "the main window is centred on the screen",
                     f"at ({main.x}, {main.y}), wanted {CENTRED_MAIN}")

        # The splash: a 560x350 window, centred, shown before the main window and gone right after.
        events = session.watcher
        main_map = events.wait_for(lambda e: e.kind == x11.MAP_NOTIFY and (e.width, e.height) == MAIN_SIZE, 5)
        splash_map = events.wait_for(lambda e: e.kind == x11.MAP_NOTIFY and (e.width, e.height) == SPLASH_SIZE, 1)
        checks.check(splash_map is not None, "the splash (560x350) was shown")
        audio_at_map = session.audio.position_at(main_map.time) if main_map else session.audio.position()
        if splash_map and main_map:
            checks.check((splash_map.x, splash_map.y) == CENTRED_SPLASH, "the splash is centred",
                         f"at ({splash_map.x}, {splash_map.y}), wanted {CENTRED_SPLASH}")
            checks.check(splash_map.time <= main_map.time, "the splash shows before the main window",
                         f"splash {splash_map.time - session.start_time:.3f} s, "
                         f"main {main_map.time - session.start_time:.3f} s after exec")
            gone = events.wait_for(lambda e: e.window == splash_map.window and e.kind in
                                   (x11.UNMAP_NOTIFY, x11.DESTROY_NOTIFY), 10)
            checks.check(gone is not None and gone.time >= main_map.time,
                         "the splash goes away once the main window shows",
                         f"{gone.time - main_map.time:.3f} s after the main window mapped" if gone else "still mapped")

        shot, _ = session.wait_until_stable(main)
        screen = session.screenshot()
        shot.save(os.path.join(harness.artefact_dir("startup"), "main_window.png"))

        for x, y in OUTSIDE_SHAPE:
            colour = screen.pixel(main.x + x, main.y + y)
            checks.check(colour == ROOT_COLOUR, f"window pixel ({x}, {y}) is outside the rounded shape",
                         f"shows {colour}, the root is {ROOT_COLOUR}")
        for x, y in INSIDE_SHAPE:
            colour = screen.pixel(main.x + x, main.y + y)
            checks.check(colour != ROOT_COLOUR, f"window pixel ({x}, {y}) is inside the rounded shape",
                         f"shows {colour}")

        # Every sprite shows its picture at its place, over the background: the screen agrees with the
        # artwork composited independently.
        wanted = scene.expected()
        for number, name, *_ in scene.SCENE:
            rect = scene.rect(number)
            share = scene.matching_fraction(shot.crop(*rect), wanted.crop(*rect))
            checks.check(share >= 0.97, f"row {number} ({name}) shows its picture at {rect[:2]}",
                         f"{share:.1%} of its pixels match")
        body = (40, 40, 820, 595)
        share = scene.matching_fraction(shot.crop(*body), wanted.crop(*body))
        checks.check(share >= 0.97, "the whole scene matches the composited artwork", f"{share:.1%} match")

        # The music starts with the window: loud within 1.5 s of the window showing.
        while session.audio.position() < audio_at_map + 2.0 and session.running():
            time.sleep(0.1)
        window = 0.1
        start = max(0.0, audio_at_map - 0.5)
        envelope = session.audio.rms_envelope(start, audio_at_map + 2.0, window)
        first_loud = next((i for i, v in enumerate(envelope) if v > audio.LOUD_RMS), None)
        heard_at = None if first_loud is None else start + first_loud * window - audio_at_map
        checks.check(heard_at is not None and heard_at <= 1.5, "the music is heard as the window shows",
                     f"first loud 100 ms at {heard_at:+.2f} s from the window showing" if heard_at is not None
                     else f"loudest window RMS {max(envelope, default=0):.0f}")

        # Nothing from the content or resource libraries is loaded until a button needs it.
        libraries = sorted(p for p in session.mapped_files() if p.lower().endswith(".dll"))
        checks.check(not libraries, "no content or resource library is loaded after start-up",
                     ", ".join(libraries))

        # A press on the exit hot spot ends the program at once, without waiting for the release.
        hx, hy = _centre(scene.EXIT_HOT_SPOT)
        session.move(main.x + hx, main.y + hy)
        pressed = time.monotonic()
        session.press()
        code = session.wait_exit(10)
        checks.check(code == 0, "a press on the exit hot spot ends the program with code 0",
                     f"exit code {code} after {time.monotonic() - pressed:.2f} s")
        session.release()
        releases = session.trace().count("ReleaseAppState")
        checks.check(releases == 1, "ReleaseAppState ran once on the exit hot spot", f"ran {releases} times")


def exit_tooltip(checks):
    """The exit hot spot explains itself: one plain tip centred under it, shown once however often the
    pointer moves over the spot."""
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        session.wait_until_stable(main)
        known = {e.window for e in session.watcher.snapshot()}
        hx, hy, hw, hh = scene.EXIT_HOT_SPOT
        moved_at = time.monotonic()
        for i in range(6):
            session.move(main.x + hx + 8 + 7 * i, main.y + hy + 8 + 5 * i)
            time.sleep(0.3)
        tip_map = session.watcher.wait_for(
            lambda e: e.kind == x11.MAP_NOTIFY and e.window not in known and e.time >= moved_at, 10)
        if not checks.check(tip_map is not None, "a tooltip shows over the exit hot spot"):
            return
        time.sleep(1.0)
        tip = session.watcher.mapped_now().get(tip_map.window)
        checks.check(tip is not None, "the tooltip stays while the pointer rests on the spot")
        if tip:
            x, y, w, h = tip
            spot_centre = main.x + hx + hw / 2
            spot_bottom = main.y + hy + hh
            checks.check(abs(x + w / 2 - spot_centre) <= 2 and 0 <= y - spot_bottom <= 24,
                         "the tooltip is centred under the exit hot spot",
                         f"tip {w}x{h}+{x}+{y}, spot centre x {spot_centre:.0f}, bottom {spot_bottom}")
            shot = session.screenshot((x, y, w, h))
            shot.save(os.path.join(harness.artefact_dir("startup"), "exit_tooltip.png"))
            checks.check(shot.distinct_colours() > 4, "the tooltip shows its text",
                         f"{shot.distinct_colours()} colours in it")
        maps = [e for e in session.watcher.snapshot()
                if e.kind == x11.MAP_NOTIFY and e.window not in known and e.time >= moved_at]
        checks.check(len(maps) == 1, "moving over the spot again does not show the tip again",
                     f"{len(maps)} windows mapped while moving")


def close_through_window_manager(checks):
    with harness.Session(window_manager=True) as session:
        session.start()
        main = session.wait_for_main_window()
        checks.check((main.x, main.y) == CENTRED_MAIN, "under openbox the main window is centred too",
                     f"at ({main.x}, {main.y})")
        session.wait_until_stable(main)
        session.close_through_window_manager(main)
        code = session.wait_exit(15)
        checks.check(code == 0, "closing the main window through the window manager ends the program with 0",
                     f"exit code {code}")
        releases = session.trace().count("ReleaseAppState")
        checks.check(releases == 1, "ReleaseAppState ran once after closing the window", f"ran {releases} times")


if __name__ == "__main__":
    harness.main("startup", [start_and_look, exit_tooltip, close_through_window_manager])
