# SPDX-License-Identifier: GPL-3.0-or-later
"""娱乐综合 through the real program, in one session: each of its ten buttons opens its activity window,
painted in the activity look, and the exit button or Escape closes it with the subject window answering
again. Inside 中文儿歌 a song is heard with its words lit in turn, and stopping it brings the menu music
back; inside 百科故事 a cover opens its picture book."""

import os
import time

import harness
from subject_e2e import HEADER, Subject, start

ACTIVITIES = [("中文儿歌", "zweg"), ("英文儿歌", "yweg"), ("幼儿谜语", "yemy"), ("学绕口令", "xrkl"),
              ("儿童折纸", "etzz"), ("百科故事", "bkgs"), ("成语故事", "cygs"), ("经典故事", "jdgs"),
              ("童话故事", "thgs"), ("寓言故事", "yygs")]
FIRST_ITEM = (30 + 99, HEADER + 24 + 79)     # the first button of a list page
LYRICS = (30, HEADER + 112, 840, 351)        # the lyrics panel of a song page
STOP = (450 + 100, HEADER + 579 - 62)        # 停一停


def lit_pixels(image):
    """Pixels of the lit word's red-orange (the karaoke highlight)."""
    a = image.rgb
    return sum(1 for i in range(0, len(a), 9) if abs(a[i] - 0xD8) < 30 and abs(a[i + 1] - 0x43) < 40
               and abs(a[i + 2] - 0x15) < 40)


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
    artefacts = harness.artefact_dir("fun")
    with harness.Session() as session:
        main = start(session)
        subject = Subject(session, main, 7, len(ACTIVITIES))
        for step in subject.activities(checks, ACTIVITIES, artefacts, paper=(450, 668)):
            if step.name == "zweg":
                song(checks, session, step.window, artefacts)
            if step.name == "bkgs":
                book(checks, session, step.window, artefacts)


if __name__ == "__main__":
    harness.main("fun", [ten_buttons])
