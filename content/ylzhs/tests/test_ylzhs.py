"""娱乐综合 through the real program, in one session: each of its ten buttons opens its activity window,
painted in the activity look, and the exit button or Escape closes it with the subject window answering
again. Inside 中文儿歌 a song is heard with its words lit in turn, and stopping it brings the menu music
back; inside 百科故事 a cover opens its picture book."""

import os
import time

import harness
from test_hover import NEUTRAL
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone
import scene

ACTIVITIES = ["中文儿歌", "英文儿歌", "幼儿谜语", "学绕口令", "儿童折纸",
              "百科故事", "成语故事", "经典故事", "童话故事", "寓言故事"]
LIBRARIES = ["zweg", "yweg", "yemy", "xrkl", "etzz", "bkgs", "cygs", "jdgs", "thgs", "yygs"]
SIZE = (900, 675)
HEADER = 96
EXIT = (900 - 18 - 34, 48)
FIRST_ITEM = (30 + 99, HEADER + 24 + 79)     # the first button of a list page
LYRICS = (30, HEADER + 112, 840, 351)        # the lyrics panel of a song page
STOP = (450 + 100, HEADER + 579 - 62)        # 停一停


def close(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def lit_pixels(image):
    """Pixels of the lit word's red-orange (the karaoke highlight)."""
    a = image.rgb
    return sum(1 for i in range(0, len(a), 9) if abs(a[i] - 0xD8) < 30 and abs(a[i + 1] - 0x43) < 40
               and abs(a[i + 2] - 0x15) < 40)


def subject_answers(session, window, places):
    left, top = places[9]
    session.move(window.x + 60, window.y + 640)
    session.move(window.x + left + 60, window.y + top + 14)
    lit, _ = session.wait_until_stable(window)
    return scene.matching_fraction(lit.crop(left, top, *BUTTON), face("button_hot.jpg"), tolerance=12)


def song(checks, session, window, artefacts):
    """A song: words lit one after another, then 停一停 and the menu music is heard again."""
    session.click(window.x + FIRST_ITEM[0], window.y + FIRST_ITEM[1])
    session.move(window.x + 450, window.y + 60)
    lit_at = []
    for _ in range(6):
        time.sleep(0.45)
        shot = session.screenshot((window.x + LYRICS[0], window.y + LYRICS[1], LYRICS[2], LYRICS[3]))
        lit_at.append(shot.rgb)
    shot = session.screenshot(window)
    shot.save(os.path.join(artefacts, "zweg_song.png"))
    moving = len(set(lit_at))
    checks.check(moving >= 3, "while the song plays the lit word moves on", f"{moving} different lyric pictures")
    position = session.audio.position()
    heard = session.audio.rms(position - 1.5, position)
    checks.check(heard > 200, "the song is heard", f"rms {heard:.0f}")
    session.click(window.x + STOP[0], window.y + STOP[1])
    time.sleep(2.5)
    position = session.audio.position()
    after = session.audio.rms(position - 1.5, position)
    checks.check(after > 200, "after 停一停 the menu music plays again", f"rms {after:.0f}")


def book(checks, session, window, artefacts):
    before = session.screenshot(window)
    session.click(window.x + FIRST_ITEM[0], window.y + FIRST_ITEM[1])
    session.move(window.x + 450, window.y + 60)
    time.sleep(1.5)
    shot, _ = session.wait_until_stable(window, quiet=0.4)
    shot.save(os.path.join(artefacts, "bkgs_book.png"))
    changed = shot.differing_pixels(before)
    checks.check(changed > 50000, "a cover opens its picture book", f"{changed} pixels changed")


def ten_buttons(checks):
    artefacts = harness.artefact_dir("ylzhs")
    with harness.Session() as session:
        session.start({"XDG_DATA_HOME": os.path.join(session.tmp, "home")})
        main = session.wait_for_main_window()
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        subject = open_subject(session, main, 7)
        places = buttons(232, 10)
        for index, title in enumerate(ACTIVITIES):
            left, top = places[index]
            session.click(subject.x + left + 60, subject.y + top + 14)
            try:
                window = session.wait_for_window(title, SIZE)
            except harness.HarnessError as error:
                checks.check(False, f"{title} opens its activity window", str(error)[:300])
                continue
            session.move(window.x + 450, window.y + 40)
            # On a busy machine the window is mapped a moment before it is painted over the subject window.
            deadline = time.monotonic() + 10
            while True:
                shot, _ = session.wait_until_stable(window, quiet=0.4)
                if close(shot.pixel(450, 8), (0x7C, 0xC6, 0xEE), 60) or time.monotonic() > deadline:
                    break
                time.sleep(0.3)
            shot.save(os.path.join(artefacts, f"{LIBRARIES[index]}.png"))
            sky, paper = shot.pixel(450, 8), shot.pixel(450, 668)
            checks.check(window.size == SIZE and session.running() and close(sky, (0x7C, 0xC6, 0xEE), 60)
                         and close(paper, (0xFF, 0xF8, 0xE7), 30),
                         f"{title} opens its activity window in the activity look", f"header {sky}, stage {paper}")
            if title == "中文儿歌":
                song(checks, session, window, artefacts)
            if title == "百科故事":
                book(checks, session, window, artefacts)
            if index % 2 == 0:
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


if __name__ == "__main__":
    harness.main("ylzhs", [ten_buttons])
