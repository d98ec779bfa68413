#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Subject window benchmark: the real program under a private Xvfb; the time from the release of the
mouse button on a subject picture of the main menu to the subject window fully painted on the screen.

Each round clicks one of the seven subject pictures (in turn), watches the window's region until it has
stayed the same for a while, and takes the first moment the final content was seen; then the exit hot
spot closes the window and the next round starts. The first round of each subject also pays for
binding its resource entry; later rounds only fetch and decode again.

    bench/subjects/run_subject_open.py [--rounds 21] [--json out.json]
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
import scene  # noqa: E402
import x11  # noqa: E402

TARGET_MS = 120.0
# Scene rows of the seven subject pictures, and each window's exit hot spot (window pixels).
SUBJECTS = [(1, (824, 168)), (2, (824, 170)), (3, (824, 170)), (4, (823, 163)), (5, (824, 170)),
            (6, (824, 171)), (7, (824, 170))]


def release_left_button(conn):
    """Releases the left button through the XTEST extension on our own connection, so that the clock
    starts when the server gets the release (starting xdotool would add its own start-up)."""
    reply = conn._reply(conn._send(98, 0, struct.pack("<HH", 5, 0) + b"XTEST" + b"\0" * 3))  # QueryExtension
    if not reply[8]:
        raise harness.HarnessError("the X server has no XTEST extension")
    released = time.monotonic()
    conn._send(reply[9], 2, struct.pack("<BBxxII8xhh7xB", 5, 1, 0, 0, 0, 0, 0))  # FakeInput ButtonRelease
    conn.sync()
    return released


def grab_rows(session, region):
    # Every 8th row keeps one look to a few milliseconds, so the program's own drawing is not held up.
    x, y, w, h = region
    return b"".join(session.x.grab_raw(x, y + row, w, 1) for row in range(0, h, 8))


def one_round(session, main, row, exit_at, quiet=0.5):
    left, top, width, height = scene.rect(row)
    title = scene.row(row)[1]
    region = (main.x, main.y, main.width, main.height)
    session.move(main.x + left + width // 2, main.y + top + height // 2)
    session.wait_until_stable(main, quiet=0.3)
    before = grab_rows(session, region)
    session.press()
    time.sleep(0.05)
    released = release_left_button(session.x)

    last, first_seen = before, None
    while True:
        shot = grab_rows(session, region)
        now = time.monotonic()
        if shot != last:
            last, first_seen = shot, now
        elif first_seen is not None and now - first_seen >= quiet:
            break
        if now - released > 20:
            raise harness.HarnessError(f"the '{title}' window did not settle within 20 s")
    mapped = session.watcher.wait_for(
        lambda e: e.kind == x11.MAP_NOTIFY and e.time >= released - 0.1 and e.width == 900, 1)

    window = session.wait_for_window(title, (900, 675))
    session.click(window.x + exit_at[0] + 24, window.y + exit_at[1] + 24)
    deadline = time.monotonic() + 10
    while session.find_windows(title):
        if time.monotonic() > deadline:
            raise harness.HarnessError(f"the '{title}' window did not close")
        time.sleep(0.05)
    return {
        "subject": title,
        "painted_ms": (first_seen - released) * 1000.0,
        "mapped_ms": (mapped.time - released) * 1000.0 if mapped else None,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=21)
    parser.add_argument("--json")
    args = parser.parse_args()

    rounds = []
    with harness.Session(copy_run_dir=False, audio="dummy") as session:
        session.start()
        main_window = session.wait_for_main_window()
        session.wait_until_stable(main_window)
        for i in range(args.rounds):
            row, exit_at = SUBJECTS[i % len(SUBJECTS)]
            result = one_round(session, main_window, row, exit_at)
            rounds.append(result)
            print(f"#   round {i + 1}: {result['subject']} painted {result['painted_ms']:.0f} ms"
                  + (f", mapped {result['mapped_ms']:.0f} ms" if result["mapped_ms"] is not None else ""))

    painted = [r["painted_ms"] for r in rounds]
    later = [r["painted_ms"] for r in rounds[len(SUBJECTS):]]
    summary = {
        "rounds": len(rounds),
        "painted_median_ms": statistics.median(painted),
        "painted_max_ms": max(painted),
        "painted_median_after_first_opening_ms": statistics.median(later) if later else None,
        "target_ms": TARGET_MS,
    }
    print(f"click -> subject window painted, median {summary['painted_median_ms']:.0f} ms "
          f"(max {summary['painted_max_ms']:.0f} ms, target < {TARGET_MS:.0f} ms)")
    if later:
        print(f"  reopened windows only: median {summary['painted_median_after_first_opening_ms']:.0f} ms")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"summary": summary, "rounds": rounds}, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
