# SPDX-License-Identifier: GPL-3.0-or-later
"""One copy per session, and Escape. A second start of the program in the same session (same user,
same display, same runtime directory) hands over to the copy that runs: that copy's main window comes
forward, from the notification area or from minimized, and the second process ends with code 0 without
a window of its own. A start with another runtime directory (another user or login) is a copy of its
own, and a socket left behind by a copy that was killed does not stop the next start. Escape closes a
subject window and the settings window the way their exit controls do."""

import os
import signal
import time

import harness
import scene
from test_tray import minimize, program_windows_in_tray, start, wait, wm_state

SUBJECT_ROW = 1          # 看图识物
SUBJECT_SIZE = (900, 675)
SETTINGS_SIZE = (625, 418)


def run_second_copy(session, runtime_dir=None, timeout=10):
    """Starts the program again from the session's run directory with the session's environment; returns
    the process (ended or still running) and its exit code (None while it runs)."""
    env = session._env()
    env["SDL_AUDIODRIVER"] = "dummy"
    if runtime_dir:
        env["XDG_RUNTIME_DIR"] = runtime_dir
    log = open(os.path.join(session.tmp, "second.log"), "ab")
    proc = harness._spawn([os.path.join(session.run_dir, "kalindo")], env=env, cwd=session.tmp, stdout=log,
                          stderr=log)
    log.close()
    session._helpers.append(proc)  # ended with the session whatever happens
    try:
        return proc, proc.wait(timeout)
    except Exception:
        return proc, None


def main_windows(session):
    return [w for w in session.find_windows(harness.TITLE) if w.size == harness.MAIN_SIZE]


def wait_focused(session, window, timeout=10):
    """True once the X input focus is on `window` (Escape goes where the focus is)."""
    return wait(lambda: session.xdotool("getwindowfocus", check=False).strip() == str(window.id), timeout)


def wait_gone(session, title, timeout=10):
    return wait(lambda: not session.find_windows(title), timeout)


def second_start_brings_the_first_forward(checks):
    with harness.Session(window_manager=True, tray=True) as session:
        main = start(session)

        _, code = run_second_copy(session)
        checks.check(code == 0, "a second start in the same session ends with code 0", f"exit code {code}")
        checks.check(session.running(), "the first copy keeps running", f"first pid {session.pid}")
        checks.check(len(main_windows(session)) == 1, "there is still exactly one main window",
                     f"{main_windows(session)}")
        checks.check(wm_state(session, main) == "Normal", "the main window stays shown",
                     f"WM_STATE {wm_state(session, main)}")

        iconic = minimize(session, main)
        docked = wait(lambda: program_windows_in_tray(session), 10)
        checks.check(iconic and docked, "the hot spot hides the window behind the tray icon",
                     f"iconic {iconic}, icons {docked}")
        _, code = run_second_copy(session)
        checks.check(code == 0, "a second start while in the tray ends with code 0", f"exit code {code}")
        back = wait(lambda: wm_state(session, main) == "Normal", 10)
        checks.check(back, "the main window comes back from the tray", f"WM_STATE {wm_state(session, main)}")
        gone = wait(lambda: not program_windows_in_tray(session), 10)
        checks.check(gone, "the tray icon is taken away as after a double click",
                     f"icons {program_windows_in_tray(session)}")
        shot, _ = session.wait_until_stable(main)
        wanted = scene.expected({})
        share = scene.matching_fraction(shot.crop(0, 0, 700, 675), wanted.crop(0, 0, 700, 675))
        checks.check(share >= 0.9, "the menu is on the screen again", f"{share:.1%} of the pixels match")

        other = os.path.join(session.tmp, "other-user")
        os.mkdir(other, 0o700)
        proc, code = run_second_copy(session, runtime_dir=other, timeout=3)
        two = wait(lambda: len(main_windows(session)) == 2, 20)
        checks.check(code is None and two, "a start with another runtime directory opens a copy of its own",
                     f"exit code {code}, main windows {main_windows(session)}")
        checks.check(any(name.startswith("kalindo-") and name.endswith(".socket") for name in os.listdir(other)),
                     "that copy listens in its own runtime directory", f"{os.listdir(other)}")
        harness._kill_group(proc)


def minimized_without_tray_and_a_stale_socket(checks):
    with harness.Session(window_manager=True) as session:
        main = start(session)
        checks.check(minimize(session, main), "without a tray the hot spot minimizes the window",
                     f"WM_STATE {wm_state(session, main)}")
        _, code = run_second_copy(session)
        checks.check(code == 0, "a second start ends with code 0", f"exit code {code}")
        back = wait(lambda: wm_state(session, main) == "Normal", 10)
        checks.check(back, "the minimized main window is restored", f"WM_STATE {wm_state(session, main)}")

        # A crash leaves the socket file behind; the next start must not take it for a running copy.
        sockets = [n for n in os.listdir(session.runtime_dir) if n.startswith("kalindo-")]
        os.killpg(session.proc.pid, signal.SIGKILL)
        session.proc.wait(10)
        left = [n for n in os.listdir(session.runtime_dir) if n.startswith("kalindo-")]
        checks.check(bool(sockets) and left == sockets, "the killed copy leaves its socket file behind",
                     f"before {sockets}, after {left}")
        wait(lambda: not main_windows(session), 10)
        proc, code = run_second_copy(session, timeout=3)
        opened = wait(lambda: len(main_windows(session)) == 1, 20)
        checks.check(code is None and opened, "the next start opens its window over the stale socket",
                     f"exit code {code}, main windows {main_windows(session)}")
        _, code = run_second_copy(session)
        checks.check(code == 0 and proc.poll() is None, "and that copy is the one a later start hands over to",
                     f"exit code {code}, running {proc.poll() is None}")


def starts_at_the_same_instant_make_one_copy(checks):
    """Three starts launched together, before any of them has a window: one runs, the others hand over."""
    with harness.Session(window_manager=True) as session:
        env = session._env()
        env["SDL_AUDIODRIVER"] = "dummy"
        procs = []
        for n in range(3):
            log = open(os.path.join(session.tmp, f"together-{n}.log"), "ab")
            procs.append(harness._spawn([os.path.join(session.run_dir, "kalindo")], env=env, cwd=session.tmp,
                                        stdout=log, stderr=log))
            log.close()
        session._helpers.extend(procs)
        wait(lambda: sum(p.poll() is not None for p in procs) >= 2, 15)
        opened = wait(lambda: len(main_windows(session)) >= 1, 20)
        time.sleep(1.0)  # a second copy that wrongly went on would have its window by now
        codes = [p.poll() for p in procs]
        running = [p for p in procs if p.poll() is None]
        checks.check(len(running) == 1 and sorted(c for c in codes if c is not None) == [0, 0],
                     "exactly one of three simultaneous starts runs, the others end with code 0", f"codes {codes}")
        checks.check(opened and len(main_windows(session)) == 1, "there is exactly one main window",
                     f"{main_windows(session)}")


def escape_closes_subject_and_settings(checks):
    # No window manager: the program hands the keyboard to the window it opens on its own.
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        session.wait_until_stable(main)

        left, top, width, height = scene.rect(SUBJECT_ROW)
        session.click(main.x + left + width // 2, main.y + top + height // 2)
        title = scene.row(SUBJECT_ROW)[1]
        subject = session.wait_for_window(title, SUBJECT_SIZE)
        checks.check(wait_focused(session, subject), "the subject window takes the keyboard", repr(subject))
        session.xdotool("key", "Escape")
        checks.check(wait_gone(session, title), "Escape closes the subject window", title)
        checks.check(session.running() and len(main_windows(session)) == 1, "the main menu stays",
                     f"{main_windows(session)}")

        session.move(main.x + 250, main.y + 634)
        time.sleep(0.2)
        session.click(main.x + 250, main.y + 634)
        settings = session.wait_for_window("设置", SETTINGS_SIZE, timeout=15)
        checks.check(wait_focused(session, settings), "the settings window takes the keyboard", repr(settings))
        session.xdotool("key", "Escape")
        checks.check(wait_gone(session, "设置"), "Escape closes the settings window")

        # Escape on the main menu itself is not a way out of the program.
        session.xdotool("key", "Escape")
        time.sleep(0.5)
        checks.check(session.running() and len(main_windows(session)) == 1,
                     "Escape on the main menu leaves the program running", f"{main_windows(session)}")


if __name__ == "__main__":
    harness.main("one_copy", [second_start_brings_the_first_forward, minimized_without_tray_and_a_stale_socket,
                              starts_at_the_same_instant_make_one_copy, escape_closes_subject_and_settings])
