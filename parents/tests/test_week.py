# SPDX-License-Identifier: GPL-3.0-or-later
"""A week of play through the real activities, then 家长中心 and its PDF report.

Every day of one week (Monday 2026-06-01 to Sunday) is one run of an activity under a fake date
(libfaketime: the wall clock starts at that day's afternoon, the monotonic clock stays real, so
timers and animations run as usual). The child plays with the keyboard, blind as a small child may:
Space on the choice in the ring, and when that was not the one asked for, on to another. The script
sees each answer's fate on the screen (a right answer changes the stage; a wrong one only wiggles
the choice, which then stands as before), and keeps its own tally: rounds finished, answers right
and wrong, stars by the rule of the round (kit/round.h), seconds played each day. A round is left
halfway on one day, and two days are not played at all.

Then 家长中心 opens on the Sunday: its window is photographed at scale 1 and 2 (QT_SCALE_FACTOR=2),
the week's PDF is saved through its own button and file dialog, and the PDF's text must show the
script's tally: the week's rounds and stars, and per activity (and per game inside 英语乐园) its
rounds, stars, right and wrong answers. The learning record's days must hold time exactly on the
days played. Screenshots and the PDF's pages are left in build/e2e-artefacts/week/."""

import datetime
import glob
import os
import random
import re
import sqlite3
import subprocess
import sys
import time
import unicodedata

import harness

# Debian's libfaketime (package faketime), in the machine's own library folder.
FAKETIME = next(iter(sorted(glob.glob("/usr/lib/*/faketime/libfaketime.so.1"))), "libfaketime.so.1")
MONDAY = datetime.date(2026, 6, 1)
HEADER = 96                     # the activity header's height
SIZE = (900, 675)
REST = (450, 20)                # a bare point of the header, where the pointer waits
RING = (0x1E, 0x6F, 0xD9)       # the keyboard's focus ring
PDF_BUTTON = (490, 105)         # 家长中心's "存成 PDF" button on the report tab, at scale 1
AGAIN, AGAIN_GREEN = (400, 600), (119, 247, 124)   # the round board's 再玩一次 button

# The activities played: how to reach the game from the first page, and where its rounds are kept.
ACTIVITIES = {
    # `choices`: where the choices lie in the window (the ring elsewhere is on another button, such as
    # 再听一遍, which is no answer).
    "animals": {"title": "认识动物", "module": "rsdw.dll", "entry": "ktrws_rsdw", "game": "",
                "choices": (40, HEADER + 92, 820, 430)},
    "english": {"title": "英语乐园", "module": "yyly.dll", "entry": "yyxxs_yyly", "game": "听音选图",
                "choices": (40, HEADER + 8, 820, 449)},
}
# The week: (day after Monday, activity, questions answered, scale; 10 questions is a whole round,
# fewer leaves it halfway). The ctest plays the short week (two days played through, one left halfway, four days
# without play); `--full` plays five days, two rounds of each activity.
# The last number is the drawing scale (QT_SCALE_FACTOR): one day is played at 2.
SHORT = [
    (0, "animals", 10, 1),
    (2, "english", 10, 1),
    (3, "animals", 3, 2),
]
FULL = [
    (0, "animals", 10, 1),
    (2, "english", 10, 1),
    (3, "animals", 4, 2),
    (5, "english", 10, 2),
    (6, "animals", 10, 1),
]
QUESTIONS = 10


def near(a, b, tolerance):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def stars_for(first_try, questions=QUESTIONS):
    """The round's stars as kit/round.h writes its rule: 3 for 90 % first-try answers, 2 for 70 %, 1 for
    40 %, else 0, but never below 1 for a finished round."""
    share = first_try / questions
    stars = 3 if share >= 0.9 else 2 if share >= 0.7 else 1 if share >= 0.4 else 0
    return max(stars, 1)


class Tally:
    def __init__(self):
        self.rounds = self.stars = self.right = self.wrong = 0


def scale(window):
    """The window's drawing scale: 1, or 2 under QT_SCALE_FACTOR=2."""
    return window.width / SIZE[0]


def at(window, point):
    """A point given at scale 1, on the screen."""
    k = scale(window)
    return window.x + round(point[0] * k), window.y + round(point[1] * k)


def stage(window):
    top = round((HEADER + 8) * scale(window))
    return (window.x, window.y + top, window.width, window.height - top)


def ring_pixels(shot):
    return shot.count_colour(RING)


def key(session, window, name):
    session.xdotool("key", "--window", str(window.id), name)


def open_game(session, window, name):
    """From the activity's first page into its game."""
    if name == "animals":
        # 看一看 | 找一找: the second, by the keys.
        key(session, window, "Right")
        time.sleep(0.3)
        key(session, window, "space")
    else:
        # 听音选图 is chosen already; the first topic starts it (the topics lie below the two games).
        session.click(*at(window, (48 + 96, HEADER + 118 + 65)))
        session.move(*at(window, REST))
    time.sleep(1.0)


def stable(session, window, quiet=0.4):
    return session.wait_until_stable(stage(window), quiet=quiet, timeout=20)[0]


def ring_on_a_choice(shot, choices, k):
    x, y, w, h = (round(v * k) for v in (choices[0], choices[1] - HEADER - 8, choices[2], choices[3]))
    return ring_pixels(shot.crop(x, y, w, h)) >= 200 * k * k


def play_question(checks, session, window, choices, rng, label):
    """Answers one question blind; returns the number of wrong answers before the right one, or None
    when the question could not be finished."""
    wrong = 0
    k = scale(window)
    # Where the child starts looking: a seeded number of steps along the choices.
    steps = rng.randrange(3)
    for attempt in range(8):
        before = stable(session, window)
        if ring_pixels(before) < 200 * k * k:
            # The ring shows with the first key; Left shows it where the focus is (or one choice on).
            key(session, window, "Left")
            before = stable(session, window)
        for _ in range(8):
            if steps == 0 and ring_on_a_choice(before, choices, k):
                break
            key(session, window, "Tab")
            steps = max(0, steps - 1)
            time.sleep(0.15)
            before = stable(session, window)
        steps = 1
        key(session, window, "space")
        # A wrong choice wiggles for about half a second and stands as before; a right one changes the
        # stage (its word shown, its place in the round lit).
        time.sleep(0.9)
        after = session.screenshot(stage(window))
        if before.differing_pixels(after) > 400 * k * k:
            # The answer is praised and named; the next question (or the round's stars) comes after a
            # pause of about two seconds in both games, while the page stands still.
            time.sleep(2.4)
            return wrong
        wrong += 1
    checks.check(False, f"{label}: a question is finished within eight tries")
    return None


def board_shown(session, window):
    """The round's stars board, with its green 再玩一次 button."""
    x, y = at(window, AGAIN)
    return near(session.screenshot((x, y, 1, 1)).pixel(0, 0), AGAIN_GREEN, 30)


def play_day(checks, session, day, name, questions, factor, rng, tally, seconds, artefacts):
    a = ACTIVITIES[name]
    date = MONDAY + datetime.timedelta(days=day)
    env = session._env()
    env.update({"SDL_AUDIODRIVER": "dummy", "LD_PRELOAD": FAKETIME, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                "FAKETIME": f"@{date.isoformat()} 17:00:00", "QT_SCALE_FACTOR": str(factor)})
    log = open(os.path.join(session.tmp, "try.log"), "ab")
    began = time.monotonic()
    proc = subprocess.Popen([os.path.join(harness.build_dir(), "tools", "kalindo-try"),
                             os.path.join(session.run_dir, a["module"]), a["entry"]],
                            env=env, cwd=session.tmp, stdout=log, stderr=log, start_new_session=True)
    session._helpers.append(proc)
    label = f"{date:%a} {a['title']}"
    try:
        window = session.wait_for_window(a["title"], size=(SIZE[0] * factor, SIZE[1] * factor), timeout=40)
    except harness.HarnessError as error:
        checks.check(False, f"{label} opens", str(error)[:200])
        return
    session.xdotool("windowfocus", "--sync", str(window.id), check=False)
    session.move(*at(window, REST))
    time.sleep(1.0)
    open_game(session, window, name)
    first_try = 0
    for q in range(questions):
        wrong = play_question(checks, session, window, a["choices"], rng, label)
        if wrong is None:
            break
        tally.right += 1
        tally.wrong += wrong
        first_try += wrong == 0
        if q == 0 and day == 0:
            session.screenshot(window).save(os.path.join(artefacts, f"{name}_answered.png"))
    else:
        if questions == QUESTIONS:
            tally.rounds += 1
            tally.stars += stars_for(first_try)
            deadline = time.monotonic() + 10
            while not board_shown(session, window) and time.monotonic() < deadline:
                time.sleep(0.1)
            checks.check(board_shown(session, window), f"{label}: the round ends with its stars board")
    # The round's board (a finished round) or the game as it stands, then the window closes.
    session.screenshot(window).save(os.path.join(artefacts, f"day{day}_{name}.png"))
    # The round's board may hold the keyboard: Escape goes to whichever window has it.
    for _ in range(3):
        session.xdotool("key", "Escape", check=False)
        try:
            proc.wait(timeout=8)
            break
        except subprocess.TimeoutExpired:
            pass
    checks.check(proc.returncode == 0, f"{label}: played {questions} questions and closed by Escape",
                 f"exit {proc.returncode}")
    seconds[date] = seconds.get(date, 0) + time.monotonic() - began


def pdf_text(path):
    """The PDF's text. Its font maps a few characters to their look-alike radicals (⽉ for 月, ⼀ for 一):
    NFKC brings them back."""
    out = subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True, text=True, timeout=60).stdout
    return unicodedata.normalize("NFKC", out)


def row_numbers(text, title):
    """Rounds, stars, right and wrong from the report's row for `title` ("· 听音选图" for a game), and
    the row itself."""
    game = title.startswith("·")
    name = title.lstrip("· ")
    for line in text.splitlines():
        cells = re.sub(r"第\s*\d+\s*关", "", line).split()
        if game and cells[:2] == ["·", name] or not game and cells[:1] == [name]:
            # The time cell ("1 分", "不到 1 分", "1 小时 5 分") comes before them: the last four count.
            return [int(c) for c in cells if c.isdigit()][-4:], line
    return None, None


def parents_program(checks, session, artefacts, tally_by, total):
    """家长中心 on the Sunday: screenshots at scale 1 and 2, and the week's PDF through its own dialog."""
    sunday = MONDAY + datetime.timedelta(days=6)
    # Typed into the dialog: plain letters, which xdotool types without remapping keys.
    pdf = os.path.join(session.tmp, "home", "week-report.pdf")
    for scale in ("1", "2"):
        env = session._env()
        env.update({"LD_PRELOAD": FAKETIME, "FAKETIME_DONT_FAKE_MONOTONIC": "1",
                    "FAKETIME": f"@{sunday.isoformat()} 20:00:00", "QT_SCALE_FACTOR": scale})
        log = open(os.path.join(session.tmp, "parents.log"), "ab")
        proc = subprocess.Popen([os.path.join(session.run_dir, "kalindo-parents")], env=env, cwd=session.tmp,
                                stdout=log, stderr=log, start_new_session=True)
        session._helpers.append(proc)
        try:
            window = session.wait_for_window("家长中心", timeout=30)
        except harness.HarnessError as error:
            checks.check(False, f"家长中心 opens at scale {scale}", str(error)[:200])
            continue
        session.xdotool("windowfocus", "--sync", str(window.id), check=False)
        shot, _ = session.wait_until_stable(window, quiet=0.8, timeout=20)
        shot.save(os.path.join(artefacts, f"parents_overview_x{scale}.png"))
        checks.check(shot.width >= 900, f"家长中心 opens at scale {scale}", repr(window))
        # The overview's table, scrolled into view.
        session.move(window.x + window.width // 2, window.y + window.height // 2)
        for _ in range(10):
            session.xdotool("click", "5")
        shot, _ = session.wait_until_stable(window, quiet=0.5, timeout=20)
        shot.save(os.path.join(artefacts, f"parents_table_x{scale}.png"))
        k = int(scale)
        # The items tab, then the report tab.
        session.click(window.x + 105 * k, window.y + 65 * k)
        shot, _ = session.wait_until_stable(window, quiet=0.5, timeout=20)
        shot.save(os.path.join(artefacts, f"parents_items_x{scale}.png"))
        session.click(window.x + 200 * k, window.y + 65 * k)
        shot, _ = session.wait_until_stable(window, quiet=0.5, timeout=20)
        shot.save(os.path.join(artefacts, f"parents_report_x{scale}.png"))
        if scale == "1":
            # The report tab's first button saves the PDF; its dialog takes a file name and Enter.
            session.click(window.x + PDF_BUTTON[0], window.y + PDF_BUTTON[1])
            try:
                dialog = session.wait_for_window("存成 PDF", timeout=20)
            except harness.HarnessError as error:
                checks.check(False, "the PDF button opens its file dialog", str(error)[:200])
                dialog = None
            if dialog is not None:
                # Its name box's cursor blinks: the dialog never stands still.
                time.sleep(1.0)
                session.screenshot(dialog).save(os.path.join(artefacts, "parents_pdf_dialog.png"))
                session.xdotool("windowfocus", "--sync", str(dialog.id), check=False)
                session.xdotool("key", "ctrl+a")
                session.xdotool("type", pdf)
                time.sleep(0.3)
                session.xdotool("key", "Return")
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline and not (os.path.exists(pdf) and os.path.getsize(pdf) > 0):
                    time.sleep(0.2)
                time.sleep(0.5)
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()

    checks.check(os.path.exists(pdf), "the week's report is saved as a PDF", pdf)
    if not os.path.exists(pdf):
        return
    subprocess.run(["pdftoppm", "-png", "-r", "60", pdf, os.path.join(artefacts, "report")], timeout=60)
    text = pdf_text(pdf)
    with open(os.path.join(artefacts, "report.txt"), "w", encoding="utf-8") as f:
        f.write(text)
    flat = re.sub(r"\s+", "", text)
    checks.check("2026年6月1日至2026年6月7日" in flat, "the report covers the week played", flat[:60])
    summary = re.search(r"完成(\d+)轮[,，]得到(\d+)颗星", flat)
    got = (int(summary.group(1)), int(summary.group(2))) if summary else None
    checks.check(got == (total.rounds, total.stars), "the report's rounds and stars are the week played",
                 f"report {got}, played {(total.rounds, total.stars)}")
    for title, tally in tally_by.items():
        got, line = row_numbers(text, title)
        want = [tally.rounds, tally.stars, tally.right, tally.wrong]
        checks.check(got == want, f"the report's row for {title} is what was played",
                     f"row {line!r}, played rounds/stars/right/wrong {want}")


def a_week(checks, plan):
    if not checks.check(os.path.exists(FAKETIME), "libfaketime is there for the fake dates (scripts/setup.sh)",
                        FAKETIME):
        return
    artefacts = harness.artefact_dir("week")
    rng = random.Random(20260601)
    with harness.Session(audio="dummy", screen=(2048, 1536)) as session:
        by_activity = {name: Tally() for name in ACTIVITIES}
        seconds = {}
        for day, name, questions, factor in plan:
            play_day(checks, session, day, name, questions, factor, rng, by_activity[name], seconds, artefacts)
        total = Tally()
        for t in by_activity.values():
            total.rounds += t.rounds
            total.stars += t.stars

        # The record's days: time on exactly the days played, none longer than the script played it.
        db_path = os.path.join(session._env()["XDG_DATA_HOME"], "kalindo", "learning.db")
        with sqlite3.connect(db_path, timeout=5) as db:
            days = dict(db.execute("SELECT day, SUM(seconds) FROM days GROUP BY day").fetchall())
        played = {d.isoformat(): s for d, s in seconds.items()}
        checks.check(set(days) == set(played) and all(0 < days[d] <= played[d] + 2 for d in days),
                     "time is recorded on the days played, within the time they were played",
                     f"record {days}, played {{{', '.join(f'{d}: {s:.0f}' for d, s in played.items())}}}")

        rows = {"认识动物": by_activity["animals"], "英语乐园": by_activity["english"],
                "· 听音选图": by_activity["english"]}
        parents_program(checks, session, artefacts, rows, total)


if __name__ == "__main__":
    plan = FULL if "--full" in sys.argv[1:] else SHORT
    harness.main("week", [lambda checks: a_week(checks, plan)])
