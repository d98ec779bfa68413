# SPDX-License-Identifier: GPL-3.0-or-later
"""Windows destroyed from outside: another X client destroys an activity's window (XDestroyWindow), and
the activity ends as if its exit button had been pressed, the subject window answering again; it then
destroys the main window, and the program ends cleanly (exit code 0) instead of running on with no
window."""

import harness
from subject_e2e import Subject, start
from test_subjects import wait_gone

FUN_ROW, FUN_BUTTONS = 7, 10
RIDDLES = (2, "幼儿谜语")


def destroyed_from_outside(checks):
    with harness.Session() as session:
        main = start(session, music=False)
        subject = Subject(session, main, FUN_ROW, FUN_BUTTONS)
        index, title = RIDDLES
        window = subject.open(checks, index, title)
        if window is None:
            return
        session.x.destroy_window(window.id)
        checks.check(wait_gone(session, title), f"{title}'s window destroyed from outside is gone")
        checks.check(session.running(), "the program runs on", session.program_log()[-400:])
        subject.answers_again(checks, title, index + 1)

        session.x.destroy_window(main.id)
        code = session.wait_exit(15)
        checks.check(code == 0, "with its main window destroyed from outside the program ends cleanly",
                     f"exit code {code}; {session.program_log()[-400:]}")


if __name__ == "__main__":
    harness.main("destroyed_outside", [destroyed_from_outside])
