#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Pointer move over a main-menu item to its hot picture on the screen.

The real program under a private Xvfb; the pointer is warped straight from bare background onto an item
through the X protocol (no helper process in the timed path), then the item's region is grabbed as fast
as the server answers until its pixels differ from the normal picture. The time from the warp request to
that grab's arrival is one sample; the pointer then goes back to the background, and the next sample
waits until the item is drawn normal again. The grab of a small region takes a fraction of a
millisecond, so the figure includes at most that much of the observer's own cost.

    bench/peers/hover_latency.py [--samples 30] [--json out.json] [--screen 1920x1080] [-- ARGS]

With --screen the private X server has that size, and ARGS (e.g. --fullscreen) go to the program: the
items are then found where the scaled scene draws them.
"""

import argparse
import json
import os
import statistics
import struct
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "e2e"))

import harness  # noqa: E402

_WARP_POINTER = 41
# Items to alternate over (window pixels of their picture at creation) and a bare spot of background.
ITEMS = [(408, 98, 160, 80), (408, 190, 160, 80), (408, 282, 160, 80)]
NEUTRAL = (250, 450)


def warp(connection, x, y):
    connection._send(_WARP_POINTER, 0, struct.pack("<IIhhHHhh", 0, connection.root, 0, 0, 0, 0, x, y))


def wait_change(connection, region, reference, timeout):
    """Monotonic time of the first grab of `region` that differs from `reference`, or None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        shot = connection.grab_raw(*region)
        if shot != reference:
            return time.monotonic(), shot
    return None, None


def wait_equal(connection, region, reference, timeout):
    """True once `region` shows `reference` again. Drawn scaled down, a redrawn part may round a few
    pixels along its edge differently from the first drawing: up to 1 % of the bytes may differ."""
    deadline = time.monotonic() + timeout
    allowed = len(reference) // 100
    while time.monotonic() < deadline:
        shot = connection.grab_raw(*region)
        if shot == reference or sum(a != b for a, b in zip(shot, reference)) <= allowed:
            return True
        time.sleep(0.005)
    return False


def measure(samples, screen=None, program_args=()):
    results = []
    session_args = {"screen": screen} if screen else {}
    with harness.Session(copy_run_dir=False, audio="dummy", **session_args) as session:
        session.start(args=program_args)
        main = session.wait_for_main_window(timeout=60, size=None if screen else harness.MAIN_SIZE)
        session.wait_until_stable(main, timeout=60)
        # The scene lies in the middle of the main window, drawn at the factor that fits it there.
        factor = min(main.width / 900, main.height / 675)
        ox = main.x + (main.width - round(900 * factor)) // 2
        oy = main.y + (main.height - round(675 * factor)) // 2

        def at(px, py):
            return ox + round(px * factor), oy + round(py * factor)

        x = session.x
        warp(x, *at(*NEUTRAL))
        x.sync()
        time.sleep(0.5)
        for i in range(samples):
            left, top, width, height = ITEMS[i % len(ITEMS)]
            region = (*at(left, top), round(width * factor), round(height * factor))
            normal = x.grab_raw(*region)
            started = time.monotonic()
            warp(x, *at(left + width // 2, top + height // 2))
            changed, _ = wait_change(x, region, normal, 5.0)
            if changed is None:
                raise harness.HarnessError(f"item at {region} never lit up")
            results.append((changed - started) * 1000.0)
            warp(x, *at(*NEUTRAL))
            x.sync()
            if not wait_equal(x, region, normal, 5.0):
                raise harness.HarnessError(f"item at {region} did not return to its normal picture")
            # Let the hover sound and the event queue settle, so samples do not overlap.
            time.sleep(0.15)
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--samples", type=int, default=30)
    parser.add_argument("--json")
    parser.add_argument("--screen", help="the X server's size, WIDTHxHEIGHT")
    parser.add_argument("program_args", nargs="*", help="after --: the program's arguments")
    args = parser.parse_args()
    screen = tuple(int(n) for n in args.screen.split("x")) if args.screen else None
    values = measure(args.samples, screen, args.program_args)
    summary = {"hover_ms_median": statistics.median(values), "hover_ms_min": min(values),
               "hover_ms_max": max(values), "samples": values}
    what = "pointer over an item -> hot picture on screen"
    if screen:
        what = f"same, {args.screen} {' '.join(args.program_args)}".rstrip()
    print(f"{what:46} median {summary['hover_ms_median']:6.2f} ms  "
          f"min {summary['hover_ms_min']:6.2f}  max {summary['hover_ms_max']:6.2f}  ({len(values)} samples, "
          f"target < 10 ms: {'ok' if summary['hover_ms_median'] < 10 else 'OVER'})")
    if args.json:
        with open(args.json, "w") as f:
            json.dump(summary, f, indent=1)


if __name__ == "__main__":
    main()
