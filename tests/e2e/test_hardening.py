# SPDX-License-Identifier: GPL-3.0-or-later
"""The launcher under conditions its users meet outside the lab: a logout or kill, a photo copied in by
hand, and the like. Each scenario runs the real program."""

import os
import signal
import struct
import time

import harness
import scene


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


def _bmp(width, height, colour):
    """A 24-bit BMP of one colour (blue, green, red)."""
    stride = (width * 3 + 3) & ~3
    row = bytes(colour) * width + bytes(stride - width * 3)
    header = struct.pack("<2sIHHIIiiHHIIiiII", b"BM", 54 + stride * height, 0, 0, 54, 40, width, height, 1, 24,
                         0, stride * height, 0, 0, 0, 0)
    return header + row * height


def large_photo_stays_in_its_frame(checks):
    # A camera picture a parent copied in by hand: drawn at its own size it would cover the items at
    # the right of the menu.
    with harness.Session() as session:
        with open(os.path.join(session.run_dir, "xkt.bmp"), "wb") as f:
            f.write(_bmp(1600, 1200, (40, 160, 220)))
        session.start()
        main = session.wait_for_main_window()
        shot, _ = session.wait_until_stable(main)
        shot.save(os.path.join(harness.artefact_dir("hardening"), "large_photo_menu.png"))
        left, top, width, height = scene.rect(7)
        fun = shot.crop(left, top, width, height)
        wanted = scene.expected().crop(left, top, width, height)
        share = scene.matching_fraction(fun, wanted)
        checks.check(share >= 0.97, "娱乐综合 is seen beside the photo", f"{share:.1%} of its pixels match")
        left, top, width, height = scene.rect(5)
        session.click(main.x + left + width // 2, main.y + top + height // 2)
        try:
            window = session.wait_for_window("经典诵读", harness.MAIN_SIZE, timeout=15)
        except harness.HarnessError:
            window = None
        checks.check(window is not None, "a click on 经典诵读 opens its window")


def hanging_panel_does_not_freeze(checks):
    # A panel that owns the tray watcher's name but has hung: the first minimize must not wait for it.
    with harness.Session(window_manager=True) as session:
        socket = os.path.join(session.tmp, "bus")
        address = f"unix:path={socket}"
        session._start_helper(["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--address={address}"],
                              "dbus")
        deadline = time.monotonic() + 10
        while not os.path.exists(socket) and time.monotonic() < deadline:
            time.sleep(0.05)
        owned = os.path.join(session.tmp, "watcher.log")
        watcher = harness._spawn(["/usr/bin/python3", os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                   "silent_status_notifier_watcher.py"), owned],
                                 env=dict(session._env(), DBUS_SESSION_BUS_ADDRESS=address))
        session._helpers.append(watcher)
        deadline = time.monotonic() + 15
        while not os.path.exists(owned) and time.monotonic() < deadline:
            time.sleep(0.05)
        checks.check(os.path.exists(owned), "the silent watcher owns its name")
        session.start({"DBUS_SESSION_BUS_ADDRESS": address})
        main = session.wait_for_main_window()
        session.wait_until_stable(main)
        session.click(main.x + 733, main.y + 28)  # the minimize hot spot
        # A program waiting on the panel cannot even take its end signal from the event loop.
        time.sleep(0.5)
        os.kill(session.pid, signal.SIGTERM)
        code = session.wait_exit(8)
        checks.check(code == 0, "the program still answers after the minimize", f"exit code {code}")


if __name__ == "__main__":
    harness.main("hardening", [ends_on_signals, large_photo_stays_in_its_frame, hanging_panel_does_not_freeze])
