# SPDX-License-Identifier: GPL-3.0-or-later
"""The daily time limit through the real program: with daily_limit = 1 in the user's kalindo.conf and
two minutes already played today, an activity opened says it is time for a rest (its window shows the
words) and the whole program closes by itself, cleanly."""

import datetime
import os
import re
import sqlite3
import time

import harness
from subject_e2e import Subject, start

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def record_two_minutes_today(path):
    """A learning record as the kit makes it (its own schema, read from the kit's source), holding two
    minutes of play today."""
    with open(os.path.join(SOURCE, "content", "kit", "src", "record", "record.cpp"), encoding="utf-8") as f:
        schema = re.search(r'kSchema = R"\((.*?)\)";', f.read(), re.S).group(1)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with sqlite3.connect(path) as db:
        db.executescript(schema)
        db.execute("PRAGMA application_id = %d" % 0x4B4C4E44)
        db.execute("PRAGMA user_version = 1")
        db.execute("INSERT INTO days VALUES (?, 'ktrws_rsdw', 120)", (datetime.date.today().isoformat(),))


def rest_at_the_limit(checks):
    artefacts = harness.artefact_dir("time_limit")
    with harness.Session() as session:
        home = os.path.join(session.tmp, "home")
        os.makedirs(os.path.join(home, "config", "kalindo"))
        with open(os.path.join(home, "config", "kalindo", "kalindo.conf"), "w") as f:
            f.write("[kalindo]\ndaily_limit = 1\n")
        record_two_minutes_today(os.path.join(home, "data", "kalindo", "learning.db"))
        main = start(session, music=False)
        subject = Subject(session, main, 1, 8)
        window = subject.open(checks, 2, "认识动物")
        if window is None:
            return
        time.sleep(1.5)
        session.screenshot(window).save(os.path.join(artefacts, "rest.png"))
        checks.check(session.running(), "the rest is said before the program closes")
        code = session.wait_exit(20)
        checks.check(code == 0, "then the program closes by itself, cleanly", f"exit code {code}")


if __name__ == "__main__":
    harness.main("time_limit", [rest_at_the_limit])
