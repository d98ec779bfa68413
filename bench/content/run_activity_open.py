#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Activity window benchmark: the real program under a private Xvfb. From the release of the mouse button
on a 看图识物 button to its activity window fully painted on the screen; the first opening of each module
(its library loaded) apart from the later ones, and the run's very first one (the kit loaded, its first
window) apart again. Then the resident memory with an activity open, and over many open/close cycles.

    bench/content/run_activity_open.py [--rounds 24] [--cycles 50] [--pause 0] [--json out.json]

--pause: seconds at the subject window after each close, as a child choosing the next activity (the kit
gives its font engines back 10 s after the last activity closed; an opening after that makes them again).
"""

import argparse
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
sys.path.insert(0, os.path.join(SOURCE, "bench", "subjects"))

import harness  # noqa: E402
import scene  # noqa: E402
from run_subject_open import grab_rows, release_left_button  # noqa: E402

TARGET_MS = 150.0
TARGET_RSS_MB = 100.0
ACTIVITIES = ["认识形状", "认识颜色", "认识动物", "认识鸟虫", "认识水果", "认识蔬菜", "交通工具", "认识人物"]
COLUMNS, FIRST_ROW, PITCH = (173, 334), 272, 56
EXIT = (900 - 18 - 34, 48)


def button(index):
    return COLUMNS[index % 2] + 60, FIRST_ROW + (index // 2) * PITCH + 14


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def close_activity(session, title, window):
    session.click(window.x + EXIT[0], window.y + EXIT[1])
    deadline = time.monotonic() + 10
    while session.find_windows(title):
        if time.monotonic() > deadline:
            raise harness.HarnessError(f"the '{title}' window did not close")
        time.sleep(0.05)


def one_round(session, subject, index, quiet=0.5):
    title = ACTIVITIES[index]
    x, y = button(index)
    session.move(subject.x + x, subject.y + y)
    session.wait_until_stable(subject, quiet=0.3)
    region = (subject.x, subject.y, subject.width, subject.height)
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
    window = session.wait_for_window(title, (900, 675))
    rss = rss_mb(session.pid)
    close_activity(session, title, window)
    return {"activity": title, "painted_ms": (first_seen - released) * 1000.0, "rss_open_mb": rss}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=24)
    parser.add_argument("--cycles", type=int, default=50)
    parser.add_argument("--pause", type=float, default=0.0)
    parser.add_argument("--json")
    args = parser.parse_args()

    rounds = []
    with harness.Session(audio="dummy") as session:
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main_window = session.wait_for_main_window()
        session.wait_until_stable(main_window)
        left, top, width, height = scene.rect(1)
        session.click(main_window.x + left + width // 2, main_window.y + top + height // 2)
        subject = session.wait_for_window("看图识物", (900, 675))
        session.wait_until_stable(subject)
        rss_before_any = rss_mb(session.pid)
        for i in range(max(args.rounds, len(ACTIVITIES))):
            result = one_round(session, subject, i % len(ACTIVITIES))
            result["first"] = i < len(ACTIVITIES)
            rounds.append(result)
            time.sleep(args.pause)
            print(f"#   round {i + 1}: {result['activity']} painted {result['painted_ms']:.0f} ms"
                  f"{' (first opening)' if result['first'] else ''}, RSS {result['rss_open_mb']:.1f} MB")

        # Soak: open and close the same activity many times; the memory after must not keep growing.
        rss_cycles = []
        for cycle in range(args.cycles):
            index = 2
            x, y = button(index)
            session.click(subject.x + x, subject.y + y)
            window = session.wait_for_window(ACTIVITIES[index], (900, 675))
            close_activity(session, ACTIVITIES[index], window)
            time.sleep(0.05)
            rss_cycles.append(rss_mb(session.pid))

    first = [r["painted_ms"] for r in rounds if r["first"]]
    later = [r["painted_ms"] for r in rounds if not r["first"]]
    tenth = max(1, len(rss_cycles) // 10)
    summary = {
        "first_in_run_ms": rounds[0]["painted_ms"],
        "first_opening_median_ms": statistics.median(first),
        "first_opening_max_ms": max(first),
        "reopening_median_ms": statistics.median(later) if later else None,
        "reopening_max_ms": max(later) if later else None,
        "rss_subject_window_mb": rss_before_any,
        "rss_activity_open_max_mb": max(r["rss_open_mb"] for r in rounds),
        "rss_after_first_cycles_mb": statistics.median(rss_cycles[:tenth]),
        "rss_after_last_cycles_mb": statistics.median(rss_cycles[-tenth:]),
        "cycles": len(rss_cycles),
        "target_ms": TARGET_MS,
        "target_rss_mb": TARGET_RSS_MB,
    }
    print(f"click -> activity window painted: first opening median {summary['first_opening_median_ms']:.0f} ms "
          f"(max {summary['first_opening_max_ms']:.0f}), later median {summary['reopening_median_ms']:.0f} ms "
          f"(max {summary['reopening_max_ms']:.0f}), target <= {TARGET_MS:.0f} ms; the run's first activity "
          f"{summary['first_in_run_ms']:.0f} ms (the kit loaded, its read-ahead started)")
    print(f"resident memory: {summary['rss_subject_window_mb']:.1f} MB before any activity, at most "
          f"{summary['rss_activity_open_max_mb']:.1f} MB with one open (target <= {TARGET_RSS_MB:.0f} MB); "
          f"over {len(rss_cycles)} open/close cycles {summary['rss_after_first_cycles_mb']:.1f} -> "
          f"{summary['rss_after_last_cycles_mb']:.1f} MB")
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"summary": summary, "rounds": rounds, "rss_cycles_mb": rss_cycles}, f, indent=2)
    return 0


if __name__ == "__main__":
    sys.exit(main())
