"""英语学习 and 经典诵读 through the real program, in one session: each of their eight buttons opens its
activity window, which closes by its exit button or Escape while the subject window answers again; in
三字经 "朗读" is heard with a line lit, in 英文字母 a letter is heard when it is touched."""

import os
import time

import audio
import harness
import imaging
from test_hover import NEUTRAL, SWITCH, wait_for_silence
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone
import scene

SUBJECTS = [
    (4, "英语学习", (823 + 24, 163 + 24), [("英文字母", "ywzm"), ("学习音标", "xxyb"), ("英语乐园", "yyly"),
                                          ("趣味英语", "qwyy")]),
    (5, "经典诵读", (824 + 24, 170 + 24), [("学唐诗", "xts"), ("百家姓", "bjx"), ("三字经", "szj"),
                                          ("弟子规", "dzg")]),
]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)
READ_ALOUD = (125 + 130 + 65, HEADER + 579 - 92 + 42)   # 朗读 in the reading page's control row
TEXT = (20, HEADER + 76, 860, 300)                      # the lines of the reading page
LETTER_A = (48 + 55, HEADER + 12 + 50)                  # the first letter button of 英文字母
SOFT = (0xFF, 0xE0, 0xB2)
SKY, HEADER_SKY = (450, 8), (0x7C, 0xC6, 0xEE)   # the activity header
PAPER = (10, 400)                                # the stage's left margin, bare on every page


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def count_near(image, colour, tolerance=20):
    a = image.rgb
    return sum(1 for i in range(0, len(a), 3) if imaging.colour_distance(a[i:i + 3], colour) <= tolerance)


def voiced_seconds(session, start, end):
    envelope = session.audio.rms_envelope(start, end, 0.05)
    return sum(1 for v in envelope if v > audio.SILENT_RMS * 3) * 0.05


def wait_audio(session, at):
    while session.audio.position() < at:
        time.sleep(0.05)


def reading_is_heard_and_lit(checks, session, window, artefacts):
    before = count_near(session.screenshot(window).crop(*TEXT), SOFT)
    start = session.audio.position()
    session.click(window.x + READ_ALOUD[0], window.y + READ_ALOUD[1])
    wait_audio(session, start + 2.5)
    shot = session.screenshot(window)
    shot.save(os.path.join(artefacts, "szj_reading.png"))
    lit = count_near(shot.crop(*TEXT), SOFT)
    wait_audio(session, start + 4.0)
    voiced = voiced_seconds(session, start, start + 4.0)
    checks.check(voiced > 1.5 and lit > before + 5000, "三字经: 朗读 is heard and the line being read is lit",
                 f"{voiced:.1f} s voiced in 4 s; lit band pixels {before} before, {lit} while reading")


def letter_is_heard(checks, session, window, artefacts):
    start = session.audio.position()
    session.click(window.x + LETTER_A[0], window.y + LETTER_A[1])
    wait_audio(session, start + 3.0)
    shot, _ = session.wait_until_stable(window)
    shot.save(os.path.join(artefacts, "ywzm_letter.png"))
    voiced = voiced_seconds(session, start, start + 3.0)
    checks.check(voiced > 0.8, "英文字母: touching A says its name, sound and word", f"{voiced:.1f} s voiced in 3 s")


def eight_buttons(checks):
    artefacts = harness.artefact_dir("yyxxs_jdsds")
    with harness.Session() as session:
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main = session.wait_for_main_window()
        # The music off, so the voice is heard alone.
        session.click(main.x + SWITCH[0], main.y + SWITCH[1])
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        wait_for_silence(session)
        count = 0
        for row, subject_title, subject_exit, activities in SUBJECTS:
            subject = open_subject(session, main, row)
            places = buttons(304, 4)
            for index, (title, library) in enumerate(activities):
                left, top = places[index]
                session.click(subject.x + left + 60, subject.y + top + 14)
                try:
                    window = session.wait_for_window(title, SIZE)
                except harness.HarnessError as error:
                    checks.check(False, f"{title} opens its activity window", str(error)[:300])
                    continue
                # The window may be found a moment before it is mapped and painted over the subject.
                deadline = time.monotonic() + 10
                while time.monotonic() < deadline and not near(session.screenshot(window).pixel(*SKY), HEADER_SKY, 60):
                    time.sleep(0.1)
                shot, _ = session.wait_until_stable(window)
                shot.save(os.path.join(artefacts, f"{library}.png"))
                sky, paper = shot.pixel(*SKY), shot.pixel(*PAPER)
                checks.check(session.running() and near(sky, HEADER_SKY, 60)
                             and near(paper, (0xFF, 0xF8, 0xE7), 30),
                             f"{title} opens its painted 900x675 activity window", f"header {sky}, stage {paper}")
                if library == "szj":
                    reading_is_heard_and_lit(checks, session, window, artefacts)
                if library == "ywzm":
                    letter_is_heard(checks, session, window, artefacts)
                if count % 2 == 0:
                    session.click(window.x + EXIT[0], window.y + EXIT[1])
                    how = "the exit button"
                else:
                    session.move(window.x + 450, window.y + 400)
                    session.xdotool("key", "Escape")
                    how = "Escape"
                count += 1
                checks.check(wait_gone(session, title), f"{how} closes {title}")
                left, top = places[(index + 1) % 4]
                session.move(subject.x + 60, subject.y + 640)
                session.move(subject.x + left + 60, subject.y + top + 14)
                lit, _ = session.wait_until_stable(subject)
                share = scene.matching_fraction(lit.crop(left, top, *BUTTON), face("button_hot.jpg"), tolerance=12)
                checks.check(share >= 0.6 and session.running(), f"after {title} the subject window answers again",
                             f"hot face {share:.1%}")
            session.click(subject.x + subject_exit[0], subject.y + subject_exit[1])
            checks.check(wait_gone(session, subject_title), f"{subject_title} closes by its exit hot spot")


if __name__ == "__main__":
    harness.main("yyxxs_jdsds", [eight_buttons])
