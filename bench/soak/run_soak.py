#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Soak: the real program under a private Xvfb, used for a long time, must neither crash nor grow.

1. Random pointer moves and clicks over the main window (and over whatever subject window a click opens:
   their content buttons run test modules that return at once, their exit spots close them). The exit
   and minimize hot spots and the web, help and settings items are left out: they end the program, hide
   it or start other programs.
2. Every subject window and the settings window opened and closed again and again: click the item, wait
   for the window, click its exit spot, wait until it is gone.

Resident memory is read at start (window settled), after a warm-up (every window opened once and a
few hundred random events: first-use caches of pictures, fonts and modules fill there), after the
random phase and at the end. The growth target (< 2 MB) is judged from the warm-up reading to the end.
The program must be alive after every phase; exits non-zero on a crash or when the target is missed.

    bench/soak/run_soak.py [--events 10000] [--cycles 100] [--seed 1]
"""

import argparse
import os
import random
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))

import harness  # noqa: E402

SUBJECT_SIZE = (900, 675)
SETTINGS = ("设置", (625, 418))
# (title, centre of its item in the main window, exit spot centre in the subject window)
SUBJECTS = [
    ("看图识物", (408 + 80, 98 + 40), (824 + 24, 168 + 24)),
    ("语文学习", (408 + 80, 190 + 40), (824 + 24, 170 + 24)),
    ("数学学习", (408 + 80, 282 + 40), (824 + 24, 170 + 24)),
    ("英语学习", (472 + 70, 374 + 35), (823 + 24, 163 + 24)),
    ("经典诵读", (672 + 70, 414 + 35), (824 + 24, 170 + 24)),
    ("智力开发", (472 + 70, 466 + 35), (824 + 24, 171 + 24)),
    ("娱乐综合", (672 + 70, 506 + 35), (824 + 24, 170 + 24)),
]
SETTINGS_ITEM = (250, 634)
SETTINGS_EXIT = (176 + 57, 336 + 13)
# Places random clicks keep away from (window pixels, generous): exit, minimize, web, settings, help.
AVOID = [(770, 0, 90, 60), (700, 0, 70, 60), (15, 595, 175, 80), (175, 595, 140, 80), (305, 595, 160, 80)]
TARGET_GROWTH_MB = 2.0


def memory_mb(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0]) / 1024.0
    return values["Rss"], values["Pss"]


def content_entries():
    """(library file, entry name) of every content row, read from the program's own module table."""
    with open(os.path.join(SOURCE, "src", "modules", "module_table.cpp"), encoding="utf-8") as f:
        text = f.read()
    rows = re.findall(r'ContentRow\("[^"]*",\s*"[^"]*",\s*"([^"]+\.dll)",\s*"([^"]+)"\)', text)
    if len(rows) < 44:
        raise harness.HarnessError(f"found only {len(rows)} content rows in module_table.cpp")
    return rows


def install_instant_modules(run_dir, work):
    """Puts a module that returns at once under every content library name, each exporting its row's
    entry: the test module that only leaves a marker line, built once per entry name."""
    source = os.path.join(SOURCE, "tests", "testmodules", "marker_module.c")
    for library, entry in content_entries():
        target = os.path.join(run_dir, library)
        subprocess.run(["cc", "-shared", "-fPIC", "-O1", f"-DENTRY_NAME={entry}", "-o", target, source],
                       check=True)
    return len(content_entries())


class Soak:
    def __init__(self, session, main, rng):
        self.s = session
        self.main = main
        self.rng = rng
        self.opened = {}
        self.missed = []

    def alive(self, phase):
        if not self.s.running():
            raise harness.HarnessError(f"the program ended during {phase} with code {self.s.proc.returncode}:\n"
                                       + self.s.program_log()[-3000:])

    def random_point(self):
        while True:
            x, y = self.rng.randrange(0, 900), self.rng.randrange(0, 675)
            if not any(ax <= x < ax + aw and ay <= y < ay + ah for ax, ay, aw, ah in AVOID):
                return self.main.x + x, self.main.y + y

    def random_events(self, count, batch=40):
        """`count` events, each a move or (one in four) a click, sent in batches through one xdotool."""
        done = 0
        while done < count:
            args = []
            for _ in range(min(batch, count - done)):
                x, y = self.random_point()
                args += ["mousemove", str(x), str(y)]
                if self.rng.random() < 0.25:
                    args += ["click", "1"]
                done += 1
            self.s.xdotool(*args)
            self.alive("the random events")
        # Leave nothing open behind: close any subject window the clicks left up.
        self.close_leftovers()

    def close_leftovers(self):
        for title, _, exit_spot in SUBJECTS:
            for window in self.s.find_windows(title):
                if window.size == SUBJECT_SIZE:
                    self.point_and_click(window.x + exit_spot[0], window.y + exit_spot[1])
                    self.wait_gone(title)

    def wait_gone(self, title, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if not self.s.find_windows(title):
                return
            self.alive(f"closing '{title}'")
            time.sleep(0.05)
        raise harness.HarnessError(f"window '{title}' did not close within {timeout} s")

    def point_and_click(self, x, y):
        # As a hand does: arrive next to the spot, then click on it. (A move with --sync to where the
        # pointer already is waits for a motion that never comes, so the two places differ.)
        self.s.move(x - 3, y - 3)
        self.s.click(x, y)

    def open_and_close(self, title, item, size, exit_spot):
        self.point_and_click(self.main.x + item[0], self.main.y + item[1])
        try:
            window = self.s.wait_for_window(title, size, timeout=15)
        except harness.HarnessError:
            # Counted and shown in the report, with a picture of the screen: on a loaded machine a click
            # can go missing; a second miss in a row ends the soak.
            self.missed.append(title)
            shot = os.path.join(harness.artefact_dir("soak"), f"missed-{len(self.missed)}.png")
            self.s.screenshot().save(shot)
            print(f"#   no window '{title}' 15 s after the click (screen in {shot}); clicking again", flush=True)
            self.point_and_click(self.main.x + item[0], self.main.y + item[1])
            window = self.s.wait_for_window(title, size, timeout=30)
        self.point_and_click(window.x + exit_spot[0], window.y + exit_spot[1])
        self.wait_gone(title)
        self.opened[title] = self.opened.get(title, 0) + 1

    def every_window_once(self):
        for title, item, exit_spot in SUBJECTS:
            self.open_and_close(title, item, SUBJECT_SIZE, exit_spot)
        self.open_and_close(SETTINGS[0], SETTINGS_ITEM, SETTINGS[1], SETTINGS_EXIT)
        self.alive("opening and closing the windows")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--events", type=int, default=10000, help="random pointer events")
    parser.add_argument("--cycles", type=int, default=100, help="openings of every window")
    parser.add_argument("--warmup-events", type=int, default=300)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)

    with harness.Session(audio="dummy") as session:
        work = tempfile.mkdtemp(prefix="soak-", dir=session.tmp)
        modules = install_instant_modules(session.run_dir, work)
        session.start({"KALINDO_TEST_MARKER": os.path.join(work, "marker.txt")})
        main_window = session.wait_for_main_window(timeout=60)
        session.wait_until_stable(main_window, timeout=60)
        soak = Soak(session, main_window, rng)
        readings = [("start", *memory_mb(session.pid), time.monotonic())]
        print(f"# {harness.run_dir()}/kalindo, {modules} instant content modules, seed {args.seed}, "
              f"load average {os.getloadavg()[0]:.1f}", flush=True)

        soak.every_window_once()
        soak.random_events(args.warmup_events)
        readings.append(("after warm-up", *memory_mb(session.pid), time.monotonic()))

        began = time.monotonic()
        soak.random_events(args.events)
        readings.append((f"after {args.events} random events", *memory_mb(session.pid), time.monotonic()))
        print(f"#   random events: {args.events} in {time.monotonic() - began:.0f} s", flush=True)

        began = time.monotonic()
        for cycle in range(args.cycles):
            soak.every_window_once()
            if (cycle + 1) % 10 == 0:
                rss, _ = memory_mb(session.pid)
                print(f"#   cycle {cycle + 1}: RSS {rss:.1f} MB", flush=True)
        readings.append((f"after {args.cycles} cycles of 8 windows", *memory_mb(session.pid), time.monotonic()))
        print(f"#   window cycles: {args.cycles} x 8 in {time.monotonic() - began:.0f} s", flush=True)

        try:
            with open(os.path.join(work, "marker.txt")) as f:
                runs = sum(1 for _ in f)
        except OSError:
            runs = 0
        print(f"{'soak':40} {'RSS MB':>8} {'PSS MB':>8}")
        for label, rss, pss, _ in readings:
            print(f"{label:40} {rss:8.1f} {pss:8.1f}")
        growth = readings[-1][1] - readings[1][1]
        total = readings[-1][1] - readings[0][1]
        print(f"content modules run by random clicks: {runs}; windows opened: "
              + ", ".join(f"{t} {n}" for t, n in soak.opened.items()))
        print(f"clicks on an item that opened no window at the first try: {len(soak.missed)} {soak.missed}")
        verdict = "ok" if growth < TARGET_GROWTH_MB else "OVER"
        print(f"RSS growth after warm-up: {growth:+.2f} MB (target < {TARGET_GROWTH_MB} MB) {verdict}; "
              f"from start: {total:+.2f} MB")
        soak.alive("the end")
        return 0 if growth < TARGET_GROWTH_MB else 1


if __name__ == "__main__":
    try:
        sys.exit(main())
    except harness.HarnessError as error:
        print(f"soak FAILED: {error}", file=sys.stderr)
        sys.exit(2)
