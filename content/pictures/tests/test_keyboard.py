# SPDX-License-Identifier: GPL-3.0-or-later
"""A child's round played with the keyboard alone in one activity of each subject: the arrow keys and Tab
move a blue ring over the choices, Space takes one, and the round ends and is written down as with the
pointer; and the way to 认识动物's 找一找 from the main menu, through the subject window, with the keys
too. Tab also reaches the header's buttons (listen again, back, exit) after the choices: the blind
player below passes over them, as a child who wants to go on playing would."""
import os
import sqlite3
import subprocess
import sys
import time

import harness

RING = (0x1E, 0x6F, 0xD9)  # the kit's focus ring
HEADER_HEIGHT = 96  # the activity's header band, where its round buttons are


def ring_pixels(session, window, keep=None):
    shot = session.screenshot((window.x, window.y, window.width, window.height))
    if keep:
        shot.save(os.path.join(harness.artefact_dir("keyboard"), keep))
    return shot.count_colour(RING)


def finished_rounds(home):
    """The rounds the learning record holds as finished (0 while there is no record yet)."""
    path = os.path.join(home, "kalindo", "learning.db")
    if not os.path.exists(path):
        return 0
    try:
        with sqlite3.connect(path, timeout=2) as db:
            return db.execute("SELECT COUNT(*) FROM rounds WHERE finished = 1").fetchone()[0]
    except sqlite3.Error:
        return 0


# One activity of each subject whose round is played on kit buttons: the window's title, its module and
# entry, and the keys that lead from its first page into the game (the keyboard's place starts, unshown,
# on the page's first button; a key that cannot move it still shows the ring there). A board game takes
# Space itself and is played with it alone (see BOARD_GAMES).
ACTIVITIES = [
    ("认识动物", "rsdw.dll", "ktrws_rsdw", ["Right"]),  # 看图识物: 看一看 | 找一找, the second
    ("初学声母", "cxsm.dll", "ywxxs_cxsm", ["Down", "Down", "Down"] + ["Right"] * 5),  # 语文: 听一听, last
    ("识别数字", "sbsz.dll", "sxxxs_sbsz", ["Left"]),  # 数学: the first level, 哪边多
    ("英语乐园", "yyly.dll", "yyxxs_yyly", []),  # 英语: Tab, then Space
    ("三字经", "szj.dll", "jdsds_szj", ["Down"] + ["Right"] * 5),  # 经典诵读: 填一填, bottom right
    ("超级方块", "cjfk.dll", "zlkfs_cjfk", ["Tab"]),  # 智力开发: the pad's first button, then the board
    ("幼儿谜语", "yemy.dll", "ylzhs_yemy", ["Left"]),  # 娱乐综合: the first picture of the riddle
]


# Games whose board keeps the keyboard and drops a block on Space: the pad's buttons would move the blocks
# about and clear rows for ever, so the round (until the well is full) is played with Space alone.
BOARD_GAMES = {"超级方块"}


def ring_in_header(session, window):
    band = session.screenshot((window.x, window.y, window.width, HEADER_HEIGHT))
    return band.count_colour(RING) > 100


def play_round(checks, session, window, proc, data_home, lead=("Right",), space_alone=False):
    key = lambda name: session.xdotool("key", "--window", str(window.id), name)  # noqa: E731

    def next_choice():
        # Tab, and on past the header's buttons (at most three) back to the page's choices.
        key("Tab")
        time.sleep(0.15)
        for _ in range(3):
            if not ring_in_header(session, window):
                break
            key("Tab")
            time.sleep(0.15)
    before = ring_pixels(session, window)
    for name in lead or ["Tab"]:
        key(name)
        time.sleep(0.4)
    after = ring_pixels(session, window, keep=f"ring-{window.id}.ppm")
    checks.check(before == 0, "no ring before a key is pressed", f"{before} ring pixels")
    checks.check(after > 200, "a key puts the ring on a choice", f"{after} ring pixels")
    checks.check(finished_rounds(data_home) == 0, "no round is recorded before a round is played")
    key("space")
    time.sleep(1.5)
    # Blind, as a child may: take the choice in the ring, and when it was not the one asked for, go
    # on to the next; each right answer brings new choices with the ring on the first again.
    finished = False
    deadline = time.monotonic() + 150
    while time.monotonic() < deadline and proc.poll() is None:
        key("space")
        time.sleep(0.35)
        if finished_rounds(data_home):
            finished = True
            break
        if not space_alone:
            next_choice()
    checks.check(finished, "a round played with the keys alone (Space, Tab) ends and is written down",
                 f"{finished_rounds(data_home)} finished rounds in the record")
    checks.check(proc.poll() is None, "the activity is still open", f"exit {proc.poll()}")


def play(checks, title, module, entry, lead):
    with harness.Session(audio="dummy") as session:
        env = session._env()
        env["SDL_AUDIODRIVER"] = "dummy"
        data_home = env["XDG_DATA_HOME"]
        log = open(os.path.join(session.tmp, "try.log"), "ab")
        proc = subprocess.Popen([os.path.join(harness.build_dir(), "tools", "kalindo-try"),
                                 os.path.join(session.run_dir, module), entry],
                                env=env, cwd=session.tmp, stdout=log, stderr=log, start_new_session=True)
        session._helpers.append(proc)
        window = session.wait_for_window(title, timeout=30)
        session.xdotool("windowfocus", "--sync", str(window.id), check=False)
        time.sleep(1.0)
        play_round(checks, session, window, proc, data_home, lead, space_alone=title in BOARD_GAMES)
        # The round's board may have taken the keyboard: Escape goes to whatever window has it.
        session.xdotool("key", "Escape", check=False)
        time.sleep(0.5)
        if proc.poll() is None:
            session.xdotool("key", "Escape", check=False)
        try:
            proc.wait(timeout=15)
        except subprocess.TimeoutExpired:
            pass
        checks.check(proc.poll() is not None, "Escape closes the activity")


def from_the_menu(checks):
    with harness.Session(audio="dummy") as session:
        session.start()
        main = session.wait_for_main_window()
        session.xdotool("windowfocus", "--sync", str(main.id), check=False)
        time.sleep(0.5)
        data_home = session._env()["XDG_DATA_HOME"]
        # Tab lights the menu's first item, 看图识物; Enter opens it.
        session.xdotool("key", "Tab")
        time.sleep(0.3)
        session.xdotool("key", "Return")
        subject = session.wait_for_window("看图识物", timeout=20)
        session.xdotool("windowfocus", "--sync", str(subject.id), check=False)
        time.sleep(0.8)
        # 认识形状 has the focus, unshown; 认识动物 lies below it.
        session.xdotool("key", "Down")
        time.sleep(0.3)
        session.xdotool("key", "space")
        window = session.wait_for_window("认识动物", size=(900, 675), timeout=30)
        checks.check(True, "the menu and the subject window open an activity from the keyboard")
        session.xdotool("windowfocus", "--sync", str(window.id), check=False)
        time.sleep(1.0)
        play_round(checks, session, window, session.proc, data_home)


def main():
    checks = harness.Checks("keyboard round")
    # Each scenario has a session of its own: ctest runs them in shards side by side.
    for row in harness.shard([*ACTIVITIES, None]):
        if row is None:
            checks.scenario(from_the_menu)
            continue
        print(f"# {row[0]}", flush=True)
        checks.scenario(play, *row)
    return checks.finish()


if __name__ == "__main__":
    sys.exit(main())
