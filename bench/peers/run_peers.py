#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The same start-up figures as bench/startup for two children's suites from Debian, and the ratios.

GCompris (`gcompris-qt`, windowed, audio off) and Tux Paint (`tuxpaint`, windowed, no sound), each
under its own private Xvfb of the same size as Kalindo's, from a home directory made for the bench
(one untimed warm-up start writes their configuration and warms the file cache, as Kalindo's first
run does for it). Per run: exec -> first large window mapped, exec -> that window's content unchanged
for a second (fully painted), RSS and PSS of the process tree 5 s after the window mapped, and the CPU
time of the tree over the next 10 s of idling.

A third column measures a bare Qt Widgets window of Kalindo's size (qt_floor.cpp, compiled at bench
time): the part of any figure that the toolkit itself takes on this machine.

Kalindo's figures come from bench/startup's JSON (--kalindo), so the table compares one run of the
bench on one machine.

    bench/peers/run_peers.py [--runs 7] [--kalindo startup.json] [--hover hover.json] [--json out.json]
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "e2e"))

import harness  # noqa: E402
import x11  # noqa: E402

# Options from each program's --help: a window instead of full screen, no sound. Debian puts GCompris in
# /usr/games, which is not always on PATH.
PEERS = [
    ("GCompris", ["/usr/games/gcompris-qt", "--window", "--mute"], "/usr/games/gcompris-qt"),
    ("Tux Paint", ["tuxpaint", "--windowed", "--nosound", "--nolockfile"], "tuxpaint"),
]
MIN_WINDOW = 300
FLOOR_NAME = "bare Qt window"  # a main window is at least this wide and high; smaller ones are splashes or helpers


def build_floor(directory):
    """bench/peers/qt_floor.cpp compiled against the system's Qt, or None when that fails."""
    program = os.path.join(directory, "qt_floor")
    flags = subprocess.run(["pkg-config", "--cflags", "--libs", "Qt6Widgets"], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    if flags.returncode != 0:
        return None
    result = subprocess.run(["g++", "-std=c++17", "-O2", "-fPIC", os.path.join(HERE, "qt_floor.cpp"), "-o", program,
                             *flags.stdout.split()], stderr=subprocess.PIPE, text=True)
    return program if result.returncode == 0 else None


def tree(pid):
    """The pid and all of its descendants."""
    children = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as f:
                    parent = int(f.read().rsplit(")", 1)[1].split()[1])
                children.setdefault(parent, []).append(int(entry))
            except OSError:
                pass
    found, todo = [], [pid]
    while todo:
        p = todo.pop()
        found.append(p)
        todo.extend(children.get(p, []))
    return found


def cpu_seconds(pids):
    total = 0.0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
        except OSError:
            pass
    return total


def memory_mb(pids):
    rss = pss = 0.0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/smaps_rollup") as f:
                for line in f:
                    key, _, rest = line.partition(":")
                    if key == "Rss":
                        rss += int(rest.split()[0]) / 1024.0
                    elif key == "Pss":
                        pss += int(rest.split()[0]) / 1024.0
        except OSError:
            pass
    return rss, pss


def start_peer(session, argv, home):
    env = session._env()
    env["HOME"] = home
    env["SDL_AUDIODRIVER"] = "dummy"  # in case a "no sound" option still opens the device
    log = open(os.path.join(session.tmp, "peer.log"), "ab")
    session.start_time = time.monotonic()
    session.proc = harness._spawn(argv, env=env, cwd=home, stdout=log, stderr=log)
    log.close()


def one_run(argv, home, idle_seconds, quiet=1.0, timeout=60.0):
    with harness.Session(copy_run_dir=False, audio=None) as session:
        start_peer(session, argv, home)
        started = session.start_time
        mapped = session.watcher.wait_for(
            lambda e: e.kind == x11.MAP_NOTIFY and e.width >= MIN_WINDOW and e.height >= MIN_WINDOW, timeout)
        if mapped is None:
            with open(os.path.join(session.tmp, "peer.log"), errors="replace") as f:
                raise harness.HarnessError(f"{argv[0]}: no main window within {timeout} s:\n{f.read()[-2000:]}")
        # The window may be resized after mapping (a toolkit settling its size): follow its last size.
        time.sleep(0.05)
        geometry = session.window_geometry(mapped.window) or harness.Window(
            mapped.window, mapped.x, mapped.y, mapped.width, mapped.height)
        x, y, w, h = geometry.x, geometry.y, min(geometry.width, harness.SCREEN_WIDTH - geometry.x), \
            min(geometry.height, harness.SCREEN_HEIGHT - geometry.y)
        last, first_seen, still_changing = None, None, False
        while True:
            shot = b"".join(session.x.grab_raw(x, y + row, w, 1) for row in range(0, h, 8))
            now = time.monotonic()
            if shot != last:
                last, first_seen = shot, now
            elif now - first_seen >= quiet:
                break
            if now - mapped.time > 30:
                # An animated start screen never holds still: the last change seen is the best figure.
                still_changing = True
                break
        settle = mapped.time + 5.0 - time.monotonic()
        if settle > 0:
            time.sleep(settle)
        pids = tree(session.pid)
        rss, pss = memory_mb(pids)
        cpu_before, wall_before = cpu_seconds(pids), time.monotonic()
        time.sleep(idle_seconds)
        cpu_after, wall_after = cpu_seconds(tree(session.pid)), time.monotonic()
        return {
            "mapped_ms": (mapped.time - started) * 1000.0,
            "painted_ms": (first_seen - started) * 1000.0,
            "still_changing": still_changing,
            "window": f"{geometry.width}x{geometry.height}",
            "rss_mb": rss,
            "pss_mb": pss,
            "idle_cpu_pct": 100.0 * (cpu_after - cpu_before) / (wall_after - wall_before),
        }


def medians(runs, key):
    values = [r[key] for r in runs if key in r]
    return (statistics.median(values), min(values), max(values)) if values else None


ROWS = [
    ("mapped_ms", "exec -> main window mapped", "ms", "{:.0f}"),
    ("painted_ms", "exec -> fully painted", "ms", "{:.0f}"),
    ("rss_mb", "RSS 5 s after", "MB", "{:.1f}"),
    ("pss_mb", "PSS 5 s after", "MB", "{:.1f}"),
    ("idle_cpu_pct", "idle CPU over 10 s", "% core", "{:.2f}"),
]
# Kalindo's targets relative to GCompris (fraction of its figure), and absolute ones.
RATIO_TARGETS = {"painted_ms": 1 / 15, "rss_mb": 1 / 4}
ABSOLUTE_TARGETS = {"idle_cpu_pct": 0.5}


def table(columns):
    names = [name for name, _ in columns]
    head = f"{'':30}" + "".join(f"{n:>22}" for n in names)
    head += "".join(f"{'Kalindo/' + n:>18}" for n in names[1:])
    lines = [head, f"{'(median [min-max])':30}"]
    by = dict(columns)
    for key, label, unit, fmt in ROWS:
        line = f"{label + ' (' + unit + ')':30}"
        for name in names:
            m = medians(by[name], key)
            cell = "-" if m is None else f"{fmt.format(m[0])} [{fmt.format(m[1])}-{fmt.format(m[2])}]"
            line += f"{cell:>22}"
        k = medians(by[names[0]], key)
        for name in names[1:]:
            p = medians(by[name], key)
            line += f"{'-' if not k or not p or p[0] == 0 else f'{k[0] / p[0]:.3f}':>18}"
        lines.append(line)
    return "\n".join(lines)


def verdicts(columns):
    by = dict(columns)
    kalindo = by.get("Kalindo") or []
    gcompris = by.get("GCompris") or []
    lines = []
    for key, fraction in RATIO_TARGETS.items():
        k, g = medians(kalindo, key), medians(gcompris, key)
        if not k or not g:
            lines.append(f"target {key} <= GCompris x {fraction:.3f}: not measured")
            continue
        limit = g[0] * fraction
        lines.append(f"target {key} <= GCompris/{round(1 / fraction)} = {limit:.1f}: Kalindo {k[0]:.1f} "
                     f"{'ok' if k[0] <= limit else 'OVER'}")
    for key, limit in ABSOLUTE_TARGETS.items():
        k = medians(kalindo, key)
        if k:
            lines.append(f"target {key} < {limit}: Kalindo {k[0]:.2f} {'ok' if k[0] < limit else 'OVER'}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle", type=float, default=10.0)
    parser.add_argument("--kalindo", help="bench/startup's --json output, for the comparison")
    parser.add_argument("--json")
    args = parser.parse_args()

    columns = []
    if args.kalindo and os.path.exists(args.kalindo):
        with open(args.kalindo) as f:
            columns.append(("Kalindo", [r for r in json.load(f) if "painted_ms" in r]))
    else:
        columns.append(("Kalindo", []))
    home = tempfile.mkdtemp(prefix="kalindo-bench-peers-")
    try:
        peers = list(PEERS)
        os.makedirs(os.path.join(home, "bin"))
        floor = build_floor(os.path.join(home, "bin"))
        if floor:
            peers.append((FLOOR_NAME, [floor], floor))
        else:
            print("# the bare Qt window did not build; its column stays empty", flush=True)
        for name, argv, program in peers:
            if not shutil.which(program):
                print(f"# {name}: {program} is not installed; its column stays empty", flush=True)
                columns.append((name, []))
                continue
            peer_home = os.path.join(home, os.path.basename(program))
            os.makedirs(peer_home, exist_ok=True)
            try:
                one_run(argv, peer_home, 1.0)  # warm-up, untimed
            except harness.HarnessError as error:
                print(f"# {name}: warm-up failed: {error}", flush=True)
            runs = []
            for i in range(args.runs):
                try:
                    run = one_run(argv, peer_home, args.idle)
                except harness.HarnessError as error:
                    print(f"#   {name} run {i + 1} failed: {error}", flush=True)
                    continue
                runs.append(run)
                print(f"#   {name} run {i + 1}: window {run['window']}, mapped {run['mapped_ms']:.0f} ms, painted "
                      f"{run['painted_ms']:.0f} ms{' (never held still for 1 s)' if run['still_changing'] else ''}, "
                      f"RSS {run['rss_mb']:.1f} MB, PSS {run['pss_mb']:.1f} MB, idle CPU {run['idle_cpu_pct']:.2f} %",
                      flush=True)
            columns.append((name, runs))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    print(f"# load average {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores")
    print(table(columns))
    print(verdicts(columns))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(dict(columns), f, indent=1)


if __name__ == "__main__":
    main()
