# SPDX-License-Identifier: GPL-3.0-or-later
"""End-to-end harness: the real program from the run directory under a private X server.

    with Session() as s:                  # Xvfb on a free display, a copy of the run directory
        s.start()                         # build/run/kalindo with disk audio and a trace log
        main = s.wait_for_main_window()
        s.click(main.x + 450, main.y + 300)
        shot = s.screenshot(main)
        loud = s.audio.rms(t0, t1)
        code = s.wait_exit(10)

Everything a session starts runs in a process group of its own and is killed when the session ends,
also when a test fails or raises. Tests are plain scripts: they use `Checks` to count results, print a
closing line "N passed, N failed" and exit non-zero on any failure.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

import ctypes

import audio as audio_mod
import imaging
import x11

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
ROOT_COLOUR = (0x12, 0x34, 0x56)
MAIN_SIZE = (900, 675)
SPLASH_SIZE = (560, 350)
TITLE = "Kalindo"

_HERE = os.path.dirname(os.path.abspath(__file__))
_SOURCE_DIR = os.path.dirname(os.path.dirname(_HERE))


def build_dir():
    return os.environ.get("KALINDO_BUILD_DIR") or os.path.join(_SOURCE_DIR, "build")


def run_dir():
    return os.environ.get("KALINDO_RUN_DIR") or os.path.join(build_dir(), "run")


def artefact_dir(name):
    """Where a test leaves its screenshots for a human to look at (kept after the run)."""
    path = os.path.join(build_dir(), "e2e-artefacts", name)
    os.makedirs(path, exist_ok=True)
    return path


# Children die with the test: when ctest kills a test script on its timeout, nothing it started (each in a
# process group of its own) may live on. Resolved here, because the child must not load anything.
_prctl = ctypes.CDLL(None, use_errno=True).prctl
_PR_SET_PDEATHSIG = 1


def _die_with_parent():
    _prctl(_PR_SET_PDEATHSIG, signal.SIGKILL)


def _spawn(argv, **kwargs):
    return subprocess.Popen(argv, start_new_session=True, preexec_fn=_die_with_parent, **kwargs)


class Window:
    """A top-level window with its absolute position on the screen."""

    def __init__(self, wid, x, y, width, height):
        self.id = wid
        self.x, self.y, self.width, self.height = x, y, width, height

    @property
    def size(self):
        return (self.width, self.height)

    def __repr__(self):
        return f"<window 0x{self.id:x} {self.width}x{self.height}+{self.x}+{self.y}>"


class HarnessError(Exception):
    pass


def _kill_group(proc, grace=2.0):
    """Ends a process started with a session of its own, and everything in its group."""
    if proc is None:
        return
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, 5.0)):
        if proc.poll() is not None:
            break
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            break
        try:
            proc.wait(wait)
        except subprocess.TimeoutExpired:
            continue
    # The leader may be gone while children of its group live on.
    try:
        os.killpg(proc.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        pass
    if proc.poll() is None:
        try:
            proc.wait(5.0)
        except subprocess.TimeoutExpired:
            pass


class Session:
    """A private X server (optionally with openbox and trayer), a private copy of the run directory, and
    the program. Use as a context manager; call start() once the run directory is prepared."""

    def __init__(self, window_manager=False, tray=False, copy_run_dir=True, audio="disk",
                 root_colour=ROOT_COLOUR, keep=None, screen=(SCREEN_WIDTH, SCREEN_HEIGHT)):
        self.want_wm = window_manager
        self.screen_size = tuple(screen)
        self.want_tray = tray
        self.copy_run_dir = copy_run_dir
        self.audio_mode = audio
        self.root_colour = root_colour
        self.keep = os.environ.get("KALINDO_E2E_KEEP") == "1" if keep is None else keep
        self._keep_asked = self.keep
        self.tmp = None
        self.display = None
        self.x = None
        self.watcher = None
        self.proc = None
        self.start_time = None
        self._helpers = []
        self._xvfb = None
        self._failed_at_start = _failed_checks
        self.trace_file = self.log_file = ""

    # ----- life cycle -------------------------------------------------------------------------------

    def __enter__(self):
        try:
            self.tmp = tempfile.mkdtemp(prefix="kalindo-e2e-")
            self.runtime_dir = os.path.join(self.tmp, "xdg")
            os.mkdir(self.runtime_dir, 0o700)
            self._start_x()
            self.x = x11.Connection(self.display)
            self.watcher = x11.TopLevelWatcher(self.display)
            # Park the pointer in a corner, away from where any window will open.
            self.run_tool(["xdotool", "mousemove", "0", "0"])
            if self.root_colour is not None:
                self.run_tool(["xsetroot", "-solid", "#%02x%02x%02x" % tuple(self.root_colour)])
            # One key tap before anything listens. The server's core keyboard follows the last device
            # that typed: the first key from xdotool's test device switches it over, and a modifier held
            # across that switch can miss the window manager's key grabs (Alt+F4 then reaches the program
            # as plain keys: 3 sessions in 610 on a quiet machine, more under load). Switched now, every
            # later key comes from the device already in use.
            self.run_tool(["xdotool", "key", "shift"])
            if self.want_wm:
                self._start_helper(["openbox", "--sm-disable"], "openbox")
                self._wait_for(lambda: self._wm_running(), 15, "openbox to manage the screen")
            if self.want_tray:
                self._start_helper(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                                    "--width", "200", "--heighttype", "pixel", "--height", "32"], "trayer")
                self._wait_for(lambda: self._tray_running(), 15, "trayer to own the tray selection")
            source = run_dir()
            if not os.path.isfile(os.path.join(source, "kalindo")):
                raise HarnessError(f"no program at {source}/kalindo: build the project first")
            if self.copy_run_dir:
                self.run_dir = os.path.join(self.tmp, "run")
                shutil.copytree(source, self.run_dir, symlinks=True)
            else:
                self.run_dir = source
            self.audio_file = os.path.join(self.tmp, "audio.raw")
            self.audio = audio_mod.AudioCapture(self.audio_file)
            self.trace_file = os.path.join(self.tmp, "trace.log")
            self.log_file = os.path.join(self.tmp, "kalindo.log")
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close(failed=exc[0] is not None)
        return False

    def close(self, failed=False):
        # A session in which a check failed (or that raised) keeps its folder, and says what the program
        # wrote: a failure seen once in many runs must explain itself from the test's output.
        failed = failed or _failed_checks > self._failed_at_start
        if failed and self.tmp:
            self.keep = True
            for label, text in (("program log", self.program_log()), ("trace", "\n".join(self.trace()))):
                if text.strip():
                    print(f"# {label} (last lines):", flush=True)
                    for line in text.strip().splitlines()[-25:]:
                        print(f"#   {line}", flush=True)
        if self.proc is not None:
            self.audio.stop_clock()
        _kill_group(self.proc)
        for proc in reversed(self._helpers):
            _kill_group(proc)
        self._helpers = []
        if self.watcher:
            self.watcher.close()
        if self.x:
            self.x.close()
        _kill_group(self._xvfb)
        self._xvfb = None
        if self.tmp and not self.keep:
            shutil.rmtree(self.tmp, ignore_errors=True)
        elif self.tmp:
            # Kept for a failure alone: the logs, not the copy of the run directory (a third of a
            # gigabyte each, and failures of many runs add up in /tmp).
            if failed and not self._keep_asked and self.copy_run_dir:
                shutil.rmtree(os.path.join(self.tmp, "run"), ignore_errors=True)
            print(f"# kept {self.tmp}", flush=True)

    def _env(self):
        env = dict(os.environ)
        env["DISPLAY"] = self.display
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        # A per-user photo of whoever runs the tests would win over the run directory's.
        env["XDG_DATA_HOME"] = os.path.join(self.tmp, "data")
        # Nor may their settings or remembered music switch decide how the program starts.
        env["XDG_CONFIG_HOME"] = os.path.join(self.tmp, "config")
        env["XDG_STATE_HOME"] = os.path.join(self.tmp, "state")
        # Qt and the libraries below it also look in HOME and the cache folder: theirs are the test's too.
        env["HOME"] = os.path.join(self.tmp, "home")
        env["XDG_CACHE_HOME"] = os.path.join(self.tmp, "cache")
        os.makedirs(env["HOME"], exist_ok=True)
        for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE"):
            env.pop(name, None)
        # An address that leads nowhere: without any, the D-Bus library would start a session bus for
        # every run of the program, and that bus would outlive the test.
        env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={self.runtime_dir}/no-session-bus"
        return env

    def _start_x(self):
        """Xvfb on a display it chooses itself. With -displayfd and no number the server takes the first
        display whose socket it can bind and writes that number once it accepts connections: the bind is
        the claim, so tests started side by side (and other users' servers) can never meet on one display,
        as they could when the harness looked for a free number and then asked for it."""
        last_error = ""
        for attempt in range(5):
            read_fd, write_fd = os.pipe()
            log_path = os.path.join(self.tmp, f"xvfb-{attempt}.log")
            log = open(log_path, "wb")
            proc = _spawn(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                 f"{self.screen_size[0]}x{self.screen_size[1]}x24", "-nolisten", "tcp", "-noreset"],
                pass_fds=(write_fd,), stdout=log, stderr=log)
            os.close(write_fd)
            log.close()
            answer = b""
            deadline = time.monotonic() + 30
            while time.monotonic() < deadline and not answer.endswith(b"\n"):
                ready, _, _ = select.select([read_fd], [], [], 0.2)
                if ready:
                    chunk = os.read(read_fd, 64)
                    if not chunk:
                        break
                    answer += chunk
                elif proc.poll() is not None:
                    break
            os.close(read_fd)
            if answer.endswith(b"\n") and answer.strip().isdigit() and proc.poll() is None:
                self._xvfb = proc
                self.display = f":{int(answer)}"
                return
            # It found a display's lock held by a server that has no socket, or could not start at all.
            _kill_group(proc)
            with open(log_path, "rb") as f:
                last_error = f.read().decode(errors="replace")[-300:]
        raise HarnessError(f"Xvfb did not start ({last_error.strip()})")

    def _start_helper(self, argv, name):
        log = open(os.path.join(self.tmp, f"{name}.log"), "wb")
        proc = _spawn(argv, env=self._env(), stdout=log, stderr=log, cwd=self.tmp)
        log.close()
        self._helpers.append(proc)
        return proc

    def _wm_running(self):
        out = self.run_tool(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], check=False)
        return "window id" in out

    def _tray_running(self):
        out = self.run_tool(["xdotool", "search", "--class", "trayer"], check=False)
        return bool(out.strip())

    def _wait_for(self, predicate, timeout, what, interval=0.05):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            value = predicate()
            if value:
                return value
            time.sleep(interval)
        raise HarnessError(f"timed out after {timeout} s waiting for {what}")

    # ----- the program ------------------------------------------------------------------------------

    def start(self, extra_env=None, args=()):
        """Starts the program from the session's run directory, with `args` on its command line."""
        if self.proc is not None:
            raise HarnessError("the program was already started in this session")
        env = self._env()
        env["KALINDO_TEST_LOG"] = self.trace_file
        if self.audio_mode == "disk":
            env["SDL_AUDIODRIVER"] = "disk"
            env["SDL_DISKAUDIOFILE"] = self.audio_file
        elif self.audio_mode == "dummy":
            env["SDL_AUDIODRIVER"] = "dummy"
        env.update(extra_env or {})
        log = open(self.log_file, "ab")
        self.start_time = time.monotonic()
        self.proc = _spawn([os.path.join(self.run_dir, "kalindo"), *args], env=env, cwd=self.tmp, stdout=log, stderr=log)
        log.close()
        self.audio.start_clock()
        return self.proc

    @property
    def pid(self):
        return self.proc.pid if self.proc else None

    def running(self):
        return self.proc is not None and self.proc.poll() is None

    def wait_exit(self, timeout):
        """The program's exit code, or None if it is still running after `timeout` seconds."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def trace(self):
        try:
            with open(self.trace_file, encoding="utf-8", errors="replace") as f:
                return [line.rstrip("\n") for line in f]
        except OSError:
            return []

    def program_log(self):
        try:
            with open(self.log_file, encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def mapped_files(self):
        """Paths of the files mapped into the program's memory (its loaded libraries among them)."""
        paths = set()
        with open(f"/proc/{self.pid}/maps") as f:
            for line in f:
                parts = line.split(None, 5)
                if len(parts) == 6 and parts[5].startswith("/"):
                    paths.add(parts[5].strip())
        return paths

    # ----- windows ----------------------------------------------------------------------------------

    def run_tool(self, argv, check=True, timeout=30):
        result = subprocess.run(argv, env=self._env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                timeout=timeout)
        if check and result.returncode != 0:
            raise HarnessError(f"{' '.join(argv)} failed ({result.returncode}): {result.stderr.decode().strip()}")
        return result.stdout.decode("utf-8", errors="replace")

    def xdotool(self, *args, check=True):
        return self.run_tool(["xdotool", *map(str, args)], check=check)

    def window_geometry(self, wid):
        """Absolute position and size of a window, or None once it is gone."""
        out = self.run_tool(["xwininfo", "-id", str(wid)], check=False)
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        try:
            return Window(wid, int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                          int(values["Width"]), int(values["Height"]))
        except (KeyError, ValueError):
            return None

    def find_windows(self, title, visible_only=True):
        """Windows whose name is exactly `title` (the program also names hidden helper windows)."""
        args = ["search"]
        if visible_only:
            args.append("--onlyvisible")
        args += ["--name", "^" + _regex_escape(title) + "$"]
        out = self.xdotool(*args, check=False)
        windows = []
        for line in out.split():
            geometry = self.window_geometry(int(line))
            if geometry:
                windows.append(geometry)
        return windows

    def wait_for_window(self, title, size=None, timeout=20):
        """The first visible window named `title` (and of `size`, when given)."""
        def look():
            if self.proc is not None and self.proc.poll() is not None:
                raise HarnessError(f"the program ended with code {self.proc.returncode} before its window "
                                   f"'{title}' showed:\n{self.program_log()[-2000:]}")
            for window in self.find_windows(title):
                if size is None or window.size == tuple(size):
                    return window
            return None
        return self._wait_for(look, timeout, f"window '{title}'" + (f" {size[0]}x{size[1]}" if size else ""),
                              interval=0.1)

    def wait_for_main_window(self, timeout=30, size=MAIN_SIZE):
        """The main window at its natural size (or of `size`; None takes any size, e.g. full screen)."""
        return self.wait_for_window(TITLE, size, timeout)

    def screenshot(self, region=None):
        """The screen (or a Window, or an (x, y, width, height) rectangle of it) as an Image."""
        if region is None:
            x, y, w, h = 0, 0, self.screen_size[0], self.screen_size[1]
        elif isinstance(region, Window):
            x, y, w, h = region.x, region.y, region.width, region.height
        else:
            x, y, w, h = region
        return imaging.Image(w, h, self.x.grab(x, y, w, h))

    def wait_until_stable(self, region=None, quiet=0.6, timeout=15, interval=0.05):
        """Screenshots until the region has not changed for `quiet` seconds; returns the last one and the
        time (monotonic) at which that content was first seen."""
        deadline = time.monotonic() + timeout
        last = self.screenshot(region)
        since = time.monotonic()
        while time.monotonic() < deadline:
            time.sleep(interval)
            shot = self.screenshot(region)
            now = time.monotonic()
            if shot.rgb != last.rgb:
                last, since = shot, now
            elif now - since >= quiet:
                return last, since
        raise HarnessError(f"the screen kept changing for {timeout} s")

    # ----- input ------------------------------------------------------------------------------------

    def pointer(self):
        """Where the pointer is on the screen."""
        place = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        return int(place["X"]), int(place["Y"])

    def move(self, x, y):
        # `mousemove --sync` waits for the pointer to move: sent to where it already is, it would hold
        # the test up for 15 s.
        if self.pointer() != (int(x), int(y)):
            self.xdotool("mousemove", "--sync", x, y)

    def press(self, button=1):
        self.xdotool("mousedown", button)

    def release(self, button=1):
        self.xdotool("mouseup", button)

    def click(self, x, y, button=1, hold=0.05):
        self.move(x, y)
        self.press(button)
        time.sleep(hold)
        self.release(button)

    def close_through_window_manager(self, window):
        """What a user does to close a window: activate it and press Alt+F4 (needs the window manager)."""
        if not self.want_wm:
            raise HarnessError("closing through the window manager needs Session(window_manager=True)")
        self.xdotool("windowactivate", "--sync", window.id)
        self.xdotool("key", "--clearmodifiers", "alt+F4")

    def request_close(self, window):
        """Sends the close request a window manager sends (WM_DELETE_WINDOW), without one running."""
        self.x.send_delete_window(window.id)


def _regex_escape(text):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in text)


# Failed checks of this process so far: a session in which the count rose keeps its folder.
_failed_checks = 0


class Checks:
    """Counts results of one test script and prints them as they come."""

    def __init__(self, name):
        self.name = name
        self.passed = 0
        self.failed = 0

    def check(self, condition, what, detail=""):
        if condition:
            self.passed += 1
            print(f"ok   - {what}" + (f" ({detail})" if detail else ""), flush=True)
        else:
            global _failed_checks
            _failed_checks += 1
            self.failed += 1
            print(f"FAIL - {what}" + (f": {detail}" if detail else ""), flush=True)
        return bool(condition)

    def scenario(self, function, *args):
        """Runs one scenario; an exception counts as one failure and does not stop the others."""
        print(f"# {function.__name__}", flush=True)
        try:
            function(self, *args)
        except Exception as error:  # noqa: BLE001 - the report must go on
            self.failed += 1
            print(f"FAIL - {function.__name__} raised {type(error).__name__}: {error}", flush=True)
            traceback.print_exc()

    def finish(self):
        print(f"{self.passed} passed, {self.failed} failed", flush=True)
        return 1 if self.failed or not self.passed else 0


def shard(items):
    """The share of `items` this run plays: all of them, or with KALINDO_E2E_SHARD=i/n (set by ctest for a
    script registered in n shards) every n-th from the i-th, so that the n shards together play each item
    once and run side by side."""
    shard_of = os.environ.get("KALINDO_E2E_SHARD", "")
    if not shard_of:
        return list(items)
    index, _, count = shard_of.partition("/")
    index, count = int(index), int(count)
    if not 0 <= index < count:
        raise HarnessError(f"KALINDO_E2E_SHARD={shard_of}: not a shard of {count}")
    return [item for n, item in enumerate(items) if n % count == index]


def main(name, scenarios):
    # A terminated test unwinds normally, so that every session cleans up after itself.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    checks = Checks(name)
    for scenario in shard(scenarios):
        checks.scenario(scenario)
    sys.exit(checks.finish())
