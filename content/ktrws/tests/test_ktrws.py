"""看图识物 through the real program: each of its eight buttons opens its activity window (no fatal box);
the exit button and Escape close it and the subject window answers again; the same button opens its
activity again without loading the library a second time; in 找一找 a right choice earns its star and the
praise is heard, a wrong one earns nothing and the question stays; a missing or damaged deck file shows
its message in the activity window, whose button leads back to the subject window."""

import os
import time

import audio
import harness
import scene
from test_hover import NEUTRAL, SWITCH, wait_for_silence
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone

ACTIVITIES = [("认识形状", "rsxz.dll"), ("认识颜色", "rsys.dll"), ("认识动物", "rsdw.dll"), ("认识鸟虫", "rsnc.dll"),
              ("认识水果", "rssg.dll"), ("认识蔬菜", "rssc.dll"), ("交通工具", "jtgj.dll"), ("认识人物", "rsrw.dll")]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)      # centre of the exit button, window coordinates
FIND = (640, HEADER + 275)      # the 找一找 button of the first screen
STRIP_Y = 675 - 36              # the round's ten answer places along the bottom
STRIP_X0 = 450 - 40 * 4.5
CHOICE_Y = HEADER + 92 + 215    # middle of the two pictures at level 1
CHOICES_X = (40 + 24 + 386 // 2, 40 + 24 + 386 + 24 + 386 // 2)
GOLD = (0xFF, 0xCA, 0x28)
BACK = (450, HEADER + 455)      # the failure page's one button
# Deck files spoiled in the session's copy of the run directory, and the message each must give.
SPOILED = {"rssg.dll": ("ktrws/fruit.json", "内容文件损坏：ktrws/fruit.json"),
           "rsrw.dll": ("ktrws/people.json", "内容文件缺失：ktrws/people.json")}


def close(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def painted(shot):
    """The header's sky band and the cream stage are there: a painted activity window."""
    return close(shot.pixel(450, 8), (0x7C, 0xC6, 0xEE), 60) and close(shot.pixel(60, 620), (0xFF, 0xF8, 0xE7), 30)


def library_maps(session, name):
    """The lines of /proc/<pid>/maps that map the library: its address ranges."""
    with open(f"/proc/{session.pid}/maps") as f:
        return sorted(line.split()[0] for line in f if line.rstrip().endswith("/" + name))


def subject_answers(session, window, places):
    """Hovering a content button of the subject window lights it: the window takes input again."""
    left, top = places[7]
    session.move(window.x + 60, window.y + 640)
    session.move(window.x + left + 60, window.y + top + 14)
    lit, _ = session.wait_until_stable(window)
    return scene.matching_fraction(lit.crop(left, top, *BUTTON), face("button_hot.jpg"), tolerance=12)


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


def open_activity(session, subject, places, index):
    left, top = places[index]
    session.click(subject.x + left + 60, subject.y + top + 14)
    return session.wait_for_window(ACTIVITIES[index][0], SIZE)


def eight_buttons(checks):
    artefacts = harness.artefact_dir("ktrws")
    with harness.Session() as session:
        data = os.path.join(session.run_dir, "data")
        with open(os.path.join(data, SPOILED["rssg.dll"][0]), "w") as f:
            f.write('{"cards": [')
        os.remove(os.path.join(data, SPOILED["rsrw.dll"][0]))
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main = session.wait_for_main_window()
        # The music off, so the activity's own sounds can be heard alone.
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        wait_for_silence(session)
        subject = open_subject(session, main, 1)
        places = buttons(272, 8)

        for index, (title, library) in enumerate(ACTIVITIES):
            try:
                window = open_activity(session, subject, places, index)
            except harness.HarnessError as error:
                checks.check(False, f"{title} opens its activity window", str(error)[:300])
                continue
            # The first opening loads the kit and the voice: wait for the painted window, not just the map.
            deadline = time.monotonic() + 15
            while True:
                shot, _ = session.wait_until_stable(window)
                if painted(shot) or time.monotonic() > deadline:
                    break
            shot.save(os.path.join(artefacts, f"{library[:-4]}.png"))
            checks.check(window.size == SIZE and session.running(), f"{title} opens its 900x675 activity window",
                         repr(window))
            # The header's sky band and the cream stage are there: a painted window, not a blank one.
            checks.check(painted(shot), f"{title} is painted in the activity look",
                         f"header {shot.pixel(450, 8)}, stage {shot.pixel(60, 620)}")
            if library in SPOILED:
                name, message = SPOILED[library]
                checks.check(message in session.program_log() and session.running(),
                             f"{title} without a usable {name} says so in its window, no fatal box",
                             f"'{message}' in the log: {message in session.program_log()}")
                session.click(window.x + BACK[0], window.y + BACK[1])
                how = "the message page's button"
            elif index % 2 == 0:
                session.click(window.x + EXIT[0], window.y + EXIT[1])
                how = "the exit button"
            else:
                session.move(window.x + 450, window.y + 400)
                session.xdotool("key", "Escape")
                how = "Escape"
            checks.check(wait_gone(session, title), f"{how} closes {title}")
            share = subject_answers(session, subject, places)
            checks.check(share >= 0.6 and session.running(), f"after {title} the subject window answers again",
                         f"hot face {share:.1%}")

        # The same button again: the window opens again, and the library stays where it was loaded.
        before = library_maps(session, "rsdw.dll")
        window = open_activity(session, subject, places, 2)
        after = library_maps(session, "rsdw.dll")
        checks.check(bool(before) and before == after,
                     "认识动物 opens again without loading its library a second time",
                     f"{len(before)} mappings before, {len(after)} after, same addresses: {before == after}")
        find_a_picture(checks, session, window, artefacts)
        session.move(window.x + 450, window.y + 400)
        session.xdotool("key", "Escape")
        checks.check(wait_gone(session, "认识动物"), "Escape closes it from inside the game")
        share = subject_answers(session, subject, places)
        checks.check(share >= 0.6 and session.running(), "and the subject window answers", f"hot face {share:.1%}")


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
            checks.check(close(shot.pixel(*slot), (255, 255, 255), 12), "找一找 starts with ten empty places",
                         f"{shot.pixel(*slot)}")
        wait_for_silence(session, quiet=0.3)
        start = session.audio.position()
        session.click(window.x + CHOICES_X[0], window.y + CHOICE_Y)
        session.move(window.x + 450, window.y + 60)
        time.sleep(0.45)
        shot = session.screenshot(window)
        if close(shot.pixel(*slot), GOLD, 45):
            if first_try_right:
                time.sleep(1.4)
                continue
            first_try_right = True
            shot.save(os.path.join(artefacts, "find_right.png"))
            checks.check(True, "a right first choice earns its star", f"place {question + 1}: {shot.pixel(*slot)}")
            end = start + 1.6
            while session.audio.position() < end:
                time.sleep(0.1)
            # The chime ends by 0.6 s; what sounds after it is the praise. Voiced frames of 40 ms there
            # carry a speaking pitch.
            envelope = session.audio.rms_envelope(start, end, 0.05)
            spans = audio.bursts(envelope, 0.05)
            samples = session.audio.samples(start + 0.62, start + 1.3)
            frame = 1764
            pitches = [pitch(samples[i:i + frame]) for i in range(0, len(samples) - frame, frame)]
            voiced = [p for p in pitches if 80 <= p <= 450]
            loud_after_chime = session.audio.rms(start + 0.62, start + 0.9)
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
        checks.check(close(shot.pixel(*slot), (255, 255, 255), 12) and session.running(),
                     "a wrong choice earns nothing and the round goes on", f"place {question + 1}: {shot.pixel(*slot)}")
        session.click(window.x + CHOICES_X[1], window.y + CHOICE_Y)
        session.move(window.x + 450, window.y + 60)
        time.sleep(0.45)
        shot = session.screenshot(window)
        checks.check(close(shot.pixel(*slot), (0x4C, 0xAF, 0x50), 45),
                     "found after a try, the place turns green (no star)", f"{shot.pixel(*slot)}")
        if first_try_right:
            break
        time.sleep(1.4)
    checks.check(first_try_right, "one of the questions was answered right at the first try")
    checks.check(wrong_seen, "one of the questions was answered wrong first")


if __name__ == "__main__":
    harness.main("ktrws", [eight_buttons])
