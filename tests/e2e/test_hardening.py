"""The launcher under conditions its users meet outside the lab: a logout or kill, a photo copied in by
hand, and the like. Each scenario runs the real program."""

import os
import signal
import time

import harness


def _audio_started(session, timeout=10):
    """The sound library is running once the disk driver has written something."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if session.audio.position() > 0.2:
            return True
        time.sleep(0.05)
    return False


def ends_on_signals(checks):
    # A desktop ends its programs with SIGTERM (logout) or SIGHUP (terminal gone); a parent at a terminal
    # presses Ctrl+C. Each must take the program's normal way out, with sound running.
    for sig in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        with harness.Session() as session:
            session.start()
            session.wait_for_main_window()
            checks.check(_audio_started(session), f"{sig.name}: the sound has started before the signal")
            os.kill(session.pid, sig)
            code = session.wait_exit(5)
            checks.check(code == 0, f"{sig.name}: the program ends with exit code 0", f"exit code {code}")
            count = session.trace().count("ReleaseAppState")
            checks.check(count == 1, f"{sig.name}: the end-of-program routine ran once", f"{count} times")


if __name__ == "__main__":
    harness.main("hardening", [ends_on_signals])
