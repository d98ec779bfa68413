# SPDX-License-Identifier: GPL-3.0-or-later
"""看图识物 through the real program: each of its eight buttons opens its activity window (no fatal box);
the exit button and Escape close it and the subject window answers again; the same button opens its
activity again without loading the library a second time; in 找一找 a right choice earns its star and the
praise is heard, a wrong one earns nothing and the question stays; a missing or damaged deck file shows
its message in the activity window, whose button leads back to the subject window."""

import os
import sqlite3
import time

import audio
import harness
from subject_e2e import HEADER, Subject, close_activity, near, start
from test_hover import wait_for_silence
from test_subjects import wait_gone

ACTIVITIES = [("认识形状", "rsxz"), ("认识颜色", "rsys"), ("认识动物", "rsdw"), ("认识鸟虫", "rsnc"),
              ("认识水果", "rssg"), ("认识蔬菜", "rssc"), ("交通工具", "jtgj"), ("认识人物", "rsrw")]
FIND = (450, HEADER + 142)      # the 找一找 button of the first screen (top middle of five)
STRIP_Y = 675 - 36              # the round's ten answer places along the bottom
STRIP_X0 = 450 - 40 * 4.5
CHOICE_Y = HEADER + 92 + 215    # middle of the two pictures at level 1
CHOICES_X = (40 + 24 + 386 // 2, 40 + 24 + 386 + 24 + 386 // 2)
GOLD = (0xFF, 0xCA, 0x28)
BACK = (450, HEADER + 455)      # the failure page's one button
# Deck files spoiled in the session's copy of the run directory, and the message each must give.
SPOILED = {"rssg": ("ktrws/fruit.json", "内容文件损坏：ktrws/fruit.json"),
           "rsrw": ("ktrws/people.json", "内容文件缺失：ktrws/people.json")}


def library_maps(session, name):
    """The lines of /proc/<pid>/maps that map the library: its address ranges."""
    with open(f"/proc/{session.pid}/maps") as f:
        return sorted(line.split()[0] for line in f if line.rstrip().endswith("/" + name))


def pitch(samples, rate=44100):
    """Fundamental (Hz) of a short stretch by normalised autocorrelation at a quarter of the rate, or 0
    when it is not clearly periodic."""
    x = [sum(samples[i:i + 4]) / 4 for i in range(0, len(samples) - 3, 4)]
    r = rate / 4
    mean = sum(x) / len(x)
    x = [v - mean for v in x]
    energy = sum(v * v for v in x)
    if energy <= 0:
        return 0
    best, best_lag = 0.0, 0
    for lag in range(int(r / 450), int(r / 80) + 1):
        a = sum(x[i] * x[i + lag] for i in range(len(x) - lag))
        norm = a / energy * len(x) / (len(x) - lag)
        if norm > best:
            best, best_lag = norm, lag
    return r / best_lag if best > 0.5 else 0


def eight_buttons(checks):
    artefacts = harness.artefact_dir("pictures")
    with harness.Session() as session:
        data = os.path.join(session.run_dir, "data")
        with open(os.path.join(data, SPOILED["rssg"][0]), "w") as f:
            f.write('{"cards": [')
        os.remove(os.path.join(data, SPOILED["rsrw"][0]))
        # Without the music the activity's own sounds are heard alone.
        main = start(session, music=False)
        subject = Subject(session, main, 1, len(ACTIVITIES))
        for step in subject.activities(checks, ACTIVITIES, artefacts, paper=(60, 620)):
            if step.name in SPOILED:
                name, message = SPOILED[step.name]
                checks.check(message in session.program_log() and session.running(),
                             f"{step.title} without a usable {name} says so in its window, no fatal box",
                             f"'{message}' in the log: {message in session.program_log()}")
                session.click(step.window.x + BACK[0], step.window.y + BACK[1])
                step.closed_by("the message page's button")

        # The same button again: the window opens again, and the library stays where it was loaded.
        title = ACTIVITIES[2][0]
        before = library_maps(session, "rsdw.dll")
        window = subject.open(checks, 2, title)
        after = library_maps(session, "rsdw.dll")
        checks.check(bool(before) and before == after,
                     "认识动物 opens again without loading its library a second time",
                     f"{len(before)} mappings before, {len(after)} after, same addresses: {before == after}")
        if window is None:
            return
        find_a_picture(checks, session, window, artefacts)
        close_activity(session, window, escape=True)
        checks.check(wait_gone(session, title), "Escape closes it from inside the game")
        subject.answers_again(checks, f"{title} (opened again)", 3)
        learning_record(checks, session)


def learning_record(checks, session):
    """What the child did in 找一找 is in the learning record: each card's first answer, right and wrong,
    and the round left halfway with its answers."""
    # subject_e2e.start gives the program its own home under the session folder.
    with sqlite3.connect(os.path.join(session.tmp, "home", "data", "kalindo", "learning.db")) as db:
        results = [r for (r,) in db.execute("SELECT right FROM items WHERE activity = 'ktrws_rsdw'")]
        rounds = db.execute("SELECT right, wrong, finished FROM rounds WHERE activity = 'ktrws_rsdw'").fetchall()
    # Each question ends with one right choice and had at most one wrong one before it: the cards'
    # first answers and the round's answers tell the same story.
    checks.check(len(results) >= 2, "the cards asked are in the learning record", f"item results {results}")
    checks.check(any(not finished and right == len(results) and wrong == results.count(0)
                     for right, wrong, finished in rounds),
                 "the round left halfway is in the learning record with its answers",
                 f"rounds {rounds}, item results {results}")


GREEN = (0x4C, 0xAF, 0x50)  # a place found after a try


def slot_turns(session, window, slot, colour, timeout):
    """The window once the place shows `colour`, or as it is after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        shot = session.screenshot(window)
        if near(shot.pixel(*slot), colour, 45) or time.monotonic() >= deadline:
            return shot
        time.sleep(0.05)


def find_a_picture(checks, session, window, artefacts):
    session.click(window.x + FIND[0], window.y + FIND[1])
    session.move(window.x + 450, window.y + 60)
    first_try_right = wrong_seen = False
    for question in range(10):
        time.sleep(0.3)
        shot, _ = session.wait_until_stable(window, quiet=0.4)
        slot = (int(STRIP_X0 + 40 * question), STRIP_Y)
        if question == 0:
            shot.save(os.path.join(artefacts, "find.png"))
            checks.check(near(shot.pixel(*slot), (255, 255, 255), 12), "找一找 starts with ten empty places",
                         f"{shot.pixel(*slot)}")
        wait_for_silence(session, quiet=0.3)
        start = session.audio.position()
        session.click(window.x + CHOICES_X[0], window.y + CHOICE_Y)
        session.move(window.x + 450, window.y + 60)
        # A right choice turns its place gold; a wrong one leaves it as it is, so the gold is waited for
        # a while (a busy machine paints late) before the choice counts as wrong.
        shot = slot_turns(session, window, slot, GOLD, 3.0)
        if near(shot.pixel(*slot), GOLD, 45):
            if first_try_right:
                time.sleep(1.4)
                continue
            first_try_right = True
            shot.save(os.path.join(artefacts, "find_right.png"))
            checks.check(True, "a right first choice earns its star", f"place {question + 1}: {shot.pixel(*slot)}")
            end = start + 3.0
            while session.audio.position() < end:
                time.sleep(0.1)
            # The chime ends by 0.6 s; what sounds after it is the praise, which waits for the chime
            # and for any speech queued before it. Voiced frames of 40 ms there carry a speaking pitch.
            envelope = session.audio.rms_envelope(start, end, 0.05)
            spans = audio.bursts(envelope, 0.05)
            after = [b for b in spans if b[0] >= 0.6]
            praise_at = after[0][0] if after else 0.62
            samples = session.audio.samples(start + praise_at, start + praise_at + 0.7)
            frame = 1764
            pitches = [pitch(samples[i:i + frame]) for i in range(0, len(samples) - frame, frame)]
            voiced = [p for p in pitches if 80 <= p <= 450]
            loud_after_chime = session.audio.rms(start + praise_at, start + praise_at + 0.3)
            checks.check(loud_after_chime > audio.SILENT_RMS and len(voiced) >= 3,
                         "the praise is heard after the chime, voiced like speech",
                         f"rms {loud_after_chime:.0f} after the chime, pitches {[round(p) for p in pitches]}, "
                         f"bursts {[(round(a, 2), round(b, 2)) for a, b in spans]}")
            if wrong_seen:
                break
            time.sleep(0.2)
            continue
        # Wrong: nothing earned, the question stays; the other picture ends it.
        if wrong_seen:
            session.click(window.x + CHOICES_X[1], window.y + CHOICE_Y)
            time.sleep(1.9)
            continue
        wrong_seen = True
        checks.check(near(shot.pixel(*slot), (255, 255, 255), 12) and session.running(),
                     "a wrong choice earns nothing and the round goes on", f"place {question + 1}: {shot.pixel(*slot)}")
        session.click(window.x + CHOICES_X[1], window.y + CHOICE_Y)
        session.move(window.x + 450, window.y + 60)
        shot = slot_turns(session, window, slot, GREEN, 5.0)
        checks.check(near(shot.pixel(*slot), GREEN, 45),
                     "found after a try, the place turns green (no star)", f"{shot.pixel(*slot)}")
        if first_try_right:
            break
        time.sleep(1.4)
    checks.check(first_try_right, "one of the questions was answered right at the first try")
    checks.check(wrong_seen, "one of the questions was answered wrong first")


if __name__ == "__main__":
    harness.main("pictures", [eight_buttons])
