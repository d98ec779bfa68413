# SPDX-License-Identifier: GPL-3.0-or-later
"""Under a Wayland compositor that places windows itself (weston, whose desktop shell cascades new
windows beside the last one), a subject window and an activity opened from the menu still cover the
menu, and in full screen nothing of the desktop or its panel shows through, as on X11.

weston runs with its X11 backend inside the session's Xvfb, so what it shows can be photographed and
its window given keys; its desktop is painted a colour no picture of the program uses, and its panel
another, so "the desktop shows" and "the panel shows" are pixel counts."""
import os
import shutil
import subprocess
import sys
import time

import harness

DESKTOP = (0x00, 0xFF, 0x00)
PANEL = (0xFF, 0x00, 0xFF)
PANEL_HEIGHT = 32  # weston's desktop-shell panel at its default size, along the top


def weston_ini(path):
    with open(path, "w") as f:
        f.write("[core]\nidle-time=0\n\n[shell]\nbackground-color=0xff00ff00\npanel-color=0xffff00ff\n"
                "panel-position=top\nlocking=false\nanimation=none\nstartup-animation=none\n")


def count(session, colour, top=0):
    width, height = session.screen_size
    return session.screenshot((0, top, width, height - top)).count_colour(colour)


def wait_for(predicate, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    return predicate()


def run(checks, full_screen):
    label = "full screen" if full_screen else "windowed"
    with harness.Session(audio="dummy") as session:
        env = session._env()
        socket = "kalindo-wayland-test"
        ini = os.path.join(session.tmp, "weston.ini")
        weston_ini(ini)
        width, height = session.screen_size
        weston = session._start_helper(["weston", "--backend=x11-backend.so", f"--socket={socket}",
                                        f"--width={width}", f"--height={height}", f"--config={ini}"],
                                       "weston")
        socket_path = os.path.join(session.runtime_dir, socket)
        checks.check(wait_for(lambda: os.path.exists(socket_path), 20), f"{label}: weston listens")
        # The desktop's colour fills the screen once the shell has painted it.
        wait_for(lambda: count(session, DESKTOP) > width * height // 2, 20)
        desktop_alone = count(session, DESKTOP, PANEL_HEIGHT)

        app_env = dict(env)
        app_env.update({"WAYLAND_DISPLAY": socket, "QT_QPA_PLATFORM": "wayland", "SDL_AUDIODRIVER": "dummy"})
        app_env.pop("DISPLAY", None)
        log = open(os.path.join(session.tmp, "kalindo.log"), "ab")
        args = ["--fullscreen"] if full_screen else []
        proc = subprocess.Popen([os.path.join(session.run_dir, "kalindo"), *args], env=app_env,
                                cwd=session.tmp, stdout=log, stderr=log, start_new_session=True)
        session._helpers.append(proc)
        key = lambda name: session.xdotool("key", name)  # noqa: E731 - to weston's window, then the focus

        # The menu: the desktop around it (in a window), or nothing of the desktop and its panel.
        if full_screen:
            menu_up = wait_for(lambda: count(session, DESKTOP) == 0 and count(session, PANEL) == 0, 30)
            checks.check(menu_up, f"{label}: the menu covers the desktop and the panel")
        else:
            menu_up = wait_for(lambda: count(session, DESKTOP, PANEL_HEIGHT) < desktop_alone * 0.8, 30)
            checks.check(menu_up, f"{label}: the menu is shown")
            beside = count(session, DESKTOP, PANEL_HEIGHT)
            checks.check(beside > 0, f"{label}: the menu is a window on the desktop", f"{beside} desktop pixels")
        time.sleep(2.0)
        shots = harness.artefact_dir("wayland")
        session.screenshot().save(os.path.join(shots, f"{label}-menu.png"))

        # The keys open 看图识物 (the menu's first item) and, in it, 认识动物 (below the first button).
        key("Tab")
        time.sleep(0.4)
        key("Return")
        time.sleep(4.0)
        session.screenshot().save(os.path.join(shots, f"{label}-subject.png"))
        desktop = count(session, DESKTOP, PANEL_HEIGHT)
        panel = count(session, PANEL)
        checks.check(desktop == 0, f"{label}: the subject window covers the menu and the desktop",
                     f"{desktop} desktop pixels show")
        if full_screen:
            checks.check(panel == 0, f"{label}: the subject window is over the panel", f"{panel} panel pixels")
        key("Down")
        time.sleep(0.4)
        key("space")
        time.sleep(5.0)
        session.screenshot().save(os.path.join(shots, f"{label}-activity.png"))
        desktop = count(session, DESKTOP, PANEL_HEIGHT)
        panel = count(session, PANEL)
        checks.check(desktop == 0, f"{label}: the activity stays over the scene", f"{desktop} desktop pixels")
        if full_screen:
            checks.check(panel == 0, f"{label}: the activity is over the panel", f"{panel} panel pixels")
        checks.check(proc.poll() is None, f"{label}: the program still runs", f"exit {proc.poll()}")
        # Escape closes the activity, then the subject window: the menu is back.
        key("Escape")
        time.sleep(1.5)
        key("Escape")
        time.sleep(2.0)
        if not full_screen:
            back = count(session, DESKTOP, PANEL_HEIGHT)
            checks.check(back > 0, f"{label}: closing both shows the menu on the desktop again", f"{back}")
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        weston.terminate()


def main():
    checks = harness.Checks("wayland")
    if not shutil.which("weston"):
        print("FAIL - weston is not installed (scripts/setup.sh installs it)")
        return 1
    checks.scenario(run, False)
    checks.scenario(run, True)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
