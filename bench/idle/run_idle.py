#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU and wake-ups of each animated game left alone, at scale 1 and 2, under a private Xvfb.

Each game is opened on its own with kalindo-try (as the launcher would call it), given a few seconds
to settle (the spoken instruction, the first round), then watched for --seconds: the share of one core
it used and its context switches a second, all threads together and per thread name. The menu of the
real program is measured the same way as the reference an activity waiting for the child must not
exceed in wake-ups.

    bench/idle/run_idle.py [--seconds 10] [--only moles] [--scales 1,2]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

GAMES = [  # (name, file, entry)
    ("打地鼠", "dds.dll", "zlkfs_dds"),
    ("超级方块", "cjfk.dll", "zlkfs_cjfk"),
    ("连连看", "llk.dll", "zlkfs_llk"),
    ("找不同", "zcbt.dll", "zlkfs_zcbt"),
    ("趣味拼图", "qwjg.dll", "zlkfs_qwjg"),
    ("记忆游戏", "yzyx.dll", "zlkfs_yzyx"),
    ("认识数字", "rssz.dll", "sxxxs_rssz"),
    ("英文字母", "ywzm.dll", "yyxxs_ywzm"),
]
TICK = os.sysconf("SC_CLK_TCK")


def threads(pid):
    """{tid: (name, cpu ticks, context switches)} of every thread of pid."""
    out = {}
    base = f"/proc/{pid}/task"
    for tid in os.listdir(base):
        try:
            with open(f"{base}/{tid}/stat") as f:
                stat = f.read()
            name = stat[stat.index("(") + 1 : stat.rindex(")")]
            fields = stat[stat.rindex(")") + 2 :].split()
            ticks = int(fields[11]) + int(fields[12])
            switches = 0
            with open(f"{base}/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
            out[tid] = (name, ticks, switches)
        except (FileNotFoundError, ProcessLookupError, ValueError):
            pass
    return out


def watch(pid, seconds):
    before = threads(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = threads(pid)
    span = time.monotonic() - start
    cpu = 0.0
    wakes = 0.0
    per_name = {}
    for tid, (name, ticks, switches) in after.items():
        t0, s0 = before.get(tid, (name, 0, 0))[1:]
        cpu += (ticks - t0) / TICK
        wakes += switches - s0
        per_name[name] = per_name.get(name, 0) + (switches - s0)
    return 100.0 * cpu / span, wakes / span, {k: v / span for k, v in per_name.items() if v}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.environ.get("KALINDO_BUILD_DIR", "build"))
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--settle", type=float, default=6)
    parser.add_argument("--scales", default="1,2")
    parser.add_argument("--only", default="")
    parser.add_argument("--threads", action="store_true", help="wake-ups per thread name too")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    run_dir = f"{build}/run"
    tool = f"{build}/tools/kalindo-try"
    home = tempfile.mkdtemp(prefix="kalindo-idle-")
    env = dict(os.environ)
    for var, sub in (("HOME", ""), ("XDG_CONFIG_HOME", "/config"), ("XDG_DATA_HOME", "/data"),
                     ("XDG_CACHE_HOME", "/cache"), ("XDG_STATE_HOME", "/state"), ("XDG_RUNTIME_DIR", "/run")):
        os.makedirs(home + sub, mode=0o700, exist_ok=True)
        env[var] = home + sub
    env.update(SDL_AUDIODRIVER="dummy", KALINDO_DATA_DIR=f"{run_dir}/data", QT_QPA_PLATFORM="xcb")
    display = f":{300 + os.getpid() % 300}"
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "2000x1500x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env["DISPLAY"] = display
    time.sleep(1.0)
    print("| game | scale | % of a core | wake-ups/s |")
    print("|---|---|---|---|")
    try:
        for scale in args.scales.split(","):
            env["QT_SCALE_FACTOR"] = scale
            rows = [("主菜单", None, None)] + GAMES
            for name, file, entry in rows:
                if args.only and args.only not in (name, file or "", entry or ""):
                    continue
                if file is None:
                    command = [f"{run_dir}/kalindo"] if os.path.exists(f"{run_dir}/kalindo") else None
                    if command is None:
                        continue
                else:
                    command = [tool, f"{run_dir}/{file}", entry]
                process = subprocess.Popen(command, cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                try:
                    time.sleep(args.settle)
                    if process.poll() is not None:
                        print(f"| {name} | {scale} | ended early ({process.returncode}) | |")
                        continue
                    cpu, wakes, per = watch(process.pid, args.seconds)
                    detail = ""
                    if args.threads:
                        detail = " (" + ", ".join(f"{k} {v:.0f}" for k, v in sorted(per.items(), key=lambda kv: -kv[1])) + ")"
                    print(f"| {name} | {scale} | {cpu:.1f} | {wakes:.0f}{detail} |", flush=True)
                finally:
                    process.terminate()
                    try:
                        process.wait(5)
                    except subprocess.TimeoutExpired:
                        process.kill()
                        process.wait()
    finally:
        xvfb.terminate()
        xvfb.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
