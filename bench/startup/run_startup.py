#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start-up benchmark: the real program under a private Xvfb, run several times.

For each run: the time from exec to the main window being mapped (seen by a watcher on the X server), to
its scene being fully painted (the first grab of the window region, every 8th row, whose content then
stays unchanged), the resident memory (RSS and PSS) 5 s after the window showed, and the CPU time it uses
while idling for the next 10 s, then for 10 s more with the music switched off. A few more runs with
SDL's disk driver time when the music is first heard after the window showed. No audio device: SDL_AUDIODRIVER is left unset, so on a machine without
a sound card the program falls back to SDL's dummy driver (it still mixes the music in real time).

    bench/startup/run_startup.py [--runs 7] [--idle 10] [--music-runs 5] [--json out.json]
"""

import argparse
import json
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tests", "e2e"))

import audio  # noqa: E402
import harness  # noqa: E402
import x11  # noqa: E402

SWITCH = (690 + 35, 618 + 15)  # the music switch, in window pixels
NEUTRAL = (250, 450)  # bare background
TARGETS = {"painted_ms": 200.0, "rss_mb": 60.0, "idle_cpu_pct": 0.5}


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15 of the line; fields[0] here is field 3.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def memory_mb(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("Rss", "Pss"):
                values[key] = int(rest.split()[0]) / 1024.0
    return values.get("Rss", 0.0), values.get("Pss", 0.0)


def one_run(idle_seconds, quiet=1.0):
    with harness.Session(copy_run_dir=False, audio=None) as session:
        session.start()
        started = session.start_time
        mapped = session.watcher.wait_for(
            lambda e: e.kind == x11.MAP_NOTIFY and (e.width, e.height) == harness.MAIN_SIZE, 60)
        if mapped is None:
            raise harness.HarnessError("the main window never mapped:\n" + session.program_log()[-2000:])
        region = (mapped.x, mapped.y, mapped.width, mapped.height)

        # Grab the window's region as often as the server allows until it has stayed the same for `quiet`
        # seconds; the scene was complete when the final content was first seen. Every 8th row is enough
        # (no sprite is that thin, and the window is painted whole) and keeps each look to a few ms,
        # where a full grab takes tens and would hold up the program's own drawing.
        last, first_seen = None, None
        x, y, w, h = region
        while True:
            shot = b"".join(session.x.grab_raw(x, y + row, w, 1) for row in range(0, h, 8))
            now = time.monotonic()
            if shot != last:
                last, first_seen = shot, now
            elif now - first_seen >= quiet:
                break
            if now - mapped.time > 30:
                raise harness.HarnessError("the main window kept changing for 30 s")

        # Memory once the program has settled, then its CPU use while nothing happens.
        settle = mapped.time + 5.0 - time.monotonic()
        if settle > 0:
            time.sleep(settle)
        rss, pss = memory_mb(session.pid)
        cpu_before, wall_before = cpu_seconds(session.pid), time.monotonic()
        time.sleep(idle_seconds)
        cpu_after, wall_after = cpu_seconds(session.pid), time.monotonic()

        # The same with the music switched off, which tells the synthesiser's share from the rest.
        session.click(mapped.x + SWITCH[0], mapped.y + SWITCH[1])
        session.move(mapped.x + NEUTRAL[0], mapped.y + NEUTRAL[1])
        time.sleep(1.0)
        quiet_before, quiet_wall_before = cpu_seconds(session.pid), time.monotonic()
        time.sleep(idle_seconds)
        quiet_after, quiet_wall_after = cpu_seconds(session.pid), time.monotonic()
        return {
            "mapped_ms": (mapped.time - started) * 1000.0,
            "painted_ms": (first_seen - started) * 1000.0,
            "map_to_paint_ms": (first_seen - mapped.time) * 1000.0,
            "rss_mb": rss,
            "pss_mb": pss,
            "idle_cpu_pct": 100.0 * (cpu_after - cpu_before) / (wall_after - wall_before),
            "idle_quiet_cpu_pct": 100.0 * (quiet_after - quiet_before) / (quiet_wall_after - quiet_wall_before),
        }


def music_latency_ms(window=0.01):
    """With SDL's disk driver standing in for a sound card: how long after the window showed the music is
    first heard (the driver writes in real time, so the file's length tells when)."""
    with harness.Session(copy_run_dir=False, audio="disk") as session:
        session.start()
        mapped = session.watcher.wait_for(
            lambda e: e.kind == x11.MAP_NOTIFY and (e.width, e.height) == harness.MAIN_SIZE, 60)
        if mapped is None:
            raise harness.HarnessError("the main window never mapped")
        at_map = session.audio.position_at(mapped.time)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            time.sleep(0.2)
            envelope = session.audio.rms_envelope(0.0, None, window)
            for i, value in enumerate(envelope):
                if value > audio.LOUD_RMS:
                    return (i * window - at_map) * 1000.0
        raise harness.HarnessError("no music within 15 s")


ROWS = [
    ("mapped_ms", "exec -> main window mapped", "ms", None),
    ("painted_ms", "exec -> scene fully painted", "ms", "< 200"),
    ("map_to_paint_ms", "mapped -> fully painted", "ms", None),
    ("music_ms", "mapped -> music heard (disk audio)", "ms", None),
    ("rss_mb", "RSS 5 s after the window showed", "MB", "< 60"),
    ("pss_mb", "PSS 5 s after the window showed", "MB", None),
    ("idle_cpu_pct", "CPU while idle, music on", "% core", "< 0.5"),
    ("idle_quiet_cpu_pct", "CPU while idle, music off", "% core", None),
]


def table(runs):
    lines = [f"{'start-up':34} {'median':>9} {'min':>9} {'max':>9}  {'unit':6} target  verdict"]
    for key, label, unit, target in ROWS:
        values = [run[key] for run in runs if key in run]
        if not values:
            continue
        median = statistics.median(values)
        verdict = ""
        if key in TARGETS:
            verdict = "ok" if median < TARGETS[key] else "OVER"
        lines.append(f"{label:34} {median:9.1f} {min(values):9.1f} {max(values):9.1f}  {unit:6} "
                     f"{target or '':7} {verdict}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle", type=float, default=10.0, help="seconds of idle CPU measurement")
    parser.add_argument("--music-runs", type=int, default=5,
                        help="runs with the disk audio driver, timing when the music is first heard")
    parser.add_argument("--json", help="also write the runs to this file")
    args = parser.parse_args()

    audio_note = "no sound card" if not os.path.exists("/dev/snd") else "/dev/snd present (SDL may use it)"
    print(f"# {args.runs} runs of {harness.run_dir()}/kalindo under Xvfb {harness.SCREEN_WIDTH}x"
          f"{harness.SCREEN_HEIGHT}; SDL_AUDIODRIVER unset, {audio_note}; load average "
          f"{os.getloadavg()[0]:.1f} on {os.cpu_count()} cores", flush=True)
    runs = []
    for i in range(args.runs):
        run = one_run(args.idle)
        runs.append(run)
        print(f"#   run {i + 1}: mapped {run['mapped_ms']:.0f} ms, painted {run['painted_ms']:.0f} ms, "
              f"RSS {run['rss_mb']:.1f} MB, PSS {run['pss_mb']:.1f} MB, idle CPU {run['idle_cpu_pct']:.2f} % "
              f"(music off {run['idle_quiet_cpu_pct']:.2f} %)",
              flush=True)
    # Each record stays one run of the program's start-up (others read the JSON): the music latency joins
    # the first runs' records rather than making records of its own.
    for i in range(min(args.music_runs, len(runs))):
        latency = music_latency_ms()
        print(f"#   music run {i + 1}: heard {latency:.0f} ms after the window mapped", flush=True)
        runs[i]["music_ms"] = latency
    print(table(runs))
    if args.json:
        with open(args.json, "w") as f:
            json.dump(runs, f, indent=1)


if __name__ == "__main__":
    main()
