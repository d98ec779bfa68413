# SPDX-License-Identifier: GPL-3.0-or-later
"""Kiosk mode as a family meets it: started with --kiosk, a child's click on the exit hot spot and the
window manager's Alt+F4 leave Kalindo running; a parent holds the settings item for three seconds (the
ring fills), answers the sum in the gate window, and the settings window opens; Alt+F4 and the right sum
end the program with exit code 0. Without --kiosk, Alt+F4 still ends it at once.

The sum is read from the trace file the test build writes (KALINDO_TEST_LOG), never from the screen."""

import re
import time

import harness
import imaging
from harness import Session

GATE_TITLE = "家长确认"
SETTINGS_TITLE = "设置"
SCENE = (900, 675)
EXIT_SPOT = (808, 24)          # the exit hot spot's centre, in scene pixels
SETTINGS_ITEM = (250, 634)     # the settings item's centre
RING = (0xFF, 0x8A, 0x3D)      # the hold ring's filling
HINT = (0xFF, 0xF3, 0xD6)      # the hint bubble's paper
ARTEFACTS = harness.artefact_dir("kiosk")


def wait_main(s, timeout=30):
    """The main window, windowed (900x675) or over the whole screen."""
    def look():
        if not s.running():
            raise harness.HarnessError(f"the program ended early:\n{s.program_log()[-2000:]}")
        for window in s.find_windows(harness.TITLE):
            if window.width >= SCENE[0] and window.height >= SCENE[1]:
                return window
        return None
    return s._wait_for(look, timeout, "the main window", interval=0.1)


def scene_point(main, sx, sy):
    """Where a scene point is on the screen, however large the window shows the scene."""
    f = min(main.width / SCENE[0], main.height / SCENE[1])
    ox = main.x + (main.width - SCENE[0] * f) / 2
    oy = main.y + (main.height - SCENE[1] * f) / 2
    return int(round(ox + f * sx)), int(round(oy + f * sy)), f


def near_colour(image, colour, tolerance=14):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


def around(s, x, y, half):
    left, top = max(0, x - half), max(0, y - half)
    width = min(harness.SCREEN_WIDTH - left, 2 * half)
    height = min(harness.SCREEN_HEIGHT - top, 2 * half)
    return s.screenshot((left, top, width, height))


def asked_sums(s):
    return [line for line in s.trace() if re.fullmatch(r"ParentGate \d+ \+ \d+ = \?", line)]


def answer_of(line):
    left, right = map(int, re.findall(r"\d+", line))
    return left + right


def within(timeout, predicate):
    """Whether `predicate` comes true within `timeout` seconds (polled)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.05)
    return False


def wait_gate(s, timeout=10):
    return s._wait_for(lambda: (s.find_windows(GATE_TITLE) or [None])[0], timeout, "the gate window", 0.1)


def wait_stable_screen(s):
    shot, _ = s.wait_until_stable(None, quiet=0.5, timeout=15)
    return shot


def type_answer(s, value):
    s.xdotool("type", "--delay", "60", str(value))
    s.xdotool("key", "Return")


def exit_spot_and_alt_f4(checks):
    with Session(window_manager=True) as s:
        s.start(args=["--kiosk"])
        main = wait_main(s)
        x, y, f = scene_point(main, *EXIT_SPOT)
        s.move(x, y)
        time.sleep(0.3)
        # The photo frame's sign below has the hint's colour too: count what the hint adds.
        under = lambda: near_colour(around(s, x, y + int(60 * f), int(110 * f)), HINT, 4)
        before = under()
        s.click(x, y)
        shown = within(5, lambda: under() - before > 300)
        s.screenshot().save(f"{ARTEFACTS}/exit-click-hint.png")
        checks.check(shown, "a click on the exit hot spot shows the hint", f"{under() - before} hint pixels")
        time.sleep(1.0)
        checks.check(s.running(), "and the program goes on running")
        checks.check(within(10, lambda: under() - before < 50), "the hint goes away by itself",
                     f"{under() - before} hint pixels left")

        s.close_through_window_manager(main)
        gate = wait_gate(s)
        time.sleep(0.5)
        checks.check(s.running(), "Alt+F4 leaves the program running", f"gate {gate}")
        shot = wait_stable_screen(s)
        shot.save(f"{ARTEFACTS}/alt-f4-gate.png")
        centre_off = abs(gate.x + gate.width / 2 - (main.x + main.width / 2)) + \
            abs(gate.y + gate.height / 2 - (main.y + main.height / 2))
        checks.check(centre_off <= 4, "the gate stands in the middle of the menu", f"{gate} over {main}")
        sums = asked_sums(s)
        checks.check(len(sums) == 1, "one sum was asked", f"{sums}")

        # A wrong answer brings a new sum, and the window stays.
        type_answer(s, answer_of(sums[-1]) + 1)
        s._wait_for(lambda: len(asked_sums(s)) == 2, 5, "a new sum after the wrong answer")
        shot = wait_stable_screen(s)
        shot.save(f"{ARTEFACTS}/alt-f4-gate-wrong-answer.png")
        checks.check(s.running() and s.find_windows(GATE_TITLE), "a wrong answer keeps everything open")

        type_answer(s, answer_of(asked_sums(s)[-1]))
        code = s.wait_exit(15)
        checks.check(code == 0, "the right sum lets Alt+F4 end the program", f"exit code {code}")


def hold_settings(checks):
    with Session(window_manager=True) as s:
        s.start(args=["--kiosk"])
        main = wait_main(s)
        x, y, f = scene_point(main, *SETTINGS_ITEM)
        s.move(x, y)
        time.sleep(0.3)
        quiet = around(s, x, y, int(50 * f))
        s.press()
        s._wait_for(lambda: near_colour(around(s, x, y, int(50 * f)), RING) > 150, 5, "the ring to show")
        time.sleep(0.7)
        ring = around(s, x, y, int(50 * f))
        s.screenshot().save(f"{ARTEFACTS}/settings-hold-ring.png")
        ring.save(f"{ARTEFACTS}/settings-hold-ring-close-up.png")
        checks.check(near_colour(ring, RING) > 150 and near_colour(quiet, RING) < 20,
                     "holding the settings item fills a ring over it",
                     f"{near_colour(quiet, RING)} ring pixels before, {near_colour(ring, RING)} while held")
        checks.check(not s.find_windows(GATE_TITLE), "no gate before three seconds")
        gate = wait_gate(s)
        s.release()
        shot = wait_stable_screen(s)
        shot.save(f"{ARTEFACTS}/settings-gate.png")
        checks.check(not s.find_windows(SETTINGS_TITLE), "the gate comes before the settings", f"gate {gate}")
        sums = asked_sums(s)
        checks.check(len(sums) == 1, "the gate asks one sum", f"{sums}")
        type_answer(s, answer_of(sums[-1]))
        settings = s.wait_for_window(SETTINGS_TITLE, timeout=15)
        shot = wait_stable_screen(s)
        shot.save(f"{ARTEFACTS}/settings-opened.png")
        checks.check(settings is not None and not s.find_windows(GATE_TITLE),
                     "the right sum opens the settings window", f"{settings}")
        checks.check(s.running(), "and the program runs on")


def without_kiosk_alt_f4_closes(checks):
    with Session(window_manager=True) as s:
        s.start()
        main = wait_main(s)
        s.close_through_window_manager(main)
        code = s.wait_exit(15)
        checks.check(code == 0 and not asked_sums(s), "without --kiosk Alt+F4 ends the program at once",
                     f"exit code {code}, sums asked {asked_sums(s)}")


if __name__ == "__main__":
    harness.main("kiosk", [exit_spot_and_alt_f4, hold_settings, without_kiosk_alt_f4_closes])
