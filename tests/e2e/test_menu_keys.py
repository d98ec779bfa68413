# SPDX-License-Identifier: GPL-3.0-or-later
"""The main menu from the keyboard: Tab and the arrows light the items in screen order with the same hot
pictures the pointer lights, the pointer takes over when it moves, Ctrl+M switches the music off as the
switch does, and Enter opens the lit item's subject window."""

import os
import time

import audio
import harness
import scene
from test_hover import NEUTRAL, wait_for_audio
from test_subjects import SIZE, wait_gone

SWITCH_ROW, SPEAKER_ROW = 14, 13
ITEM_ROWS = (1, 2, 3, 4, 5, 6, 7, 10, 11, 12)
# Keys pressed in turn and the scene row lit after each: into the column, down it, across the staggered
# pairs and back up.
STEPS = [("Tab", 1), ("Down", 2), ("Down", 3), ("Down", 4), ("Right", 5), ("Down", 7), ("Left", 6),
         ("shift+Tab", 5), ("Left", 4), ("Up", 3)]


_PICTURES = {}


def pictures(row):
    """(rectangle, normal crop, hot crop) of an item row, drawn once."""
    if not _PICTURES:
        normal = scene.expected()
        for number in ITEM_ROWS:
            rect = scene.rect(number)
            lit = scene.expected({number: scene.row(number)[5]})
            _PICTURES[number] = (rect, normal.crop(*rect), lit.crop(*rect))
    return _PICTURES[row]


def lit_rows(shot):
    """The item rows that show their hot picture, and those showing neither picture."""
    hot, odd = [], []
    for row in ITEM_ROWS:
        rect, normal, lit = pictures(row)
        region = shot.crop(*rect)
        as_hot = scene.matching_fraction(region, lit)
        as_normal = scene.matching_fraction(region, normal)
        if as_hot >= 0.97:
            hot.append(row)
        elif as_normal < 0.97:
            odd.append(row)
    return hot, odd


def keys_move_highlight_mute_and_open(checks):
    artefacts = harness.artefact_dir("menu_keys")
    pictures(ITEM_ROWS[0])
    with harness.Session() as session:
        session.start()
        main = session.wait_for_main_window()
        # With no window manager the keyboard follows the pointer: keep it on the bare background.
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        session.wait_until_stable(main)

        for key, row in STEPS:
            session.xdotool("key", key)
            shot, _ = session.wait_until_stable(main)
            hot, odd = lit_rows(shot)
            checks.check(hot == [row] and not odd, f"{key} lights {scene.row(row)[1]} and only it",
                         f"lit {hot}, neither picture {odd}")
        shot.save(os.path.join(artefacts, "keyboard_lit.png"))

        # The pointer wins: moving onto another item lights that one and puts the keyboard's out.
        left, top, width, height = scene.rect(1)
        session.move(main.x + left + width // 2, main.y + top + height // 2)
        shot, _ = session.wait_until_stable(main)
        hot, odd = lit_rows(shot)
        checks.check(hot == [1] and not odd, "a pointer move lights the item under it instead",
                     f"lit {hot}")
        # And the keys carry on from the item the pointer lit.
        session.xdotool("key", "Down")
        shot, _ = session.wait_until_stable(main)
        hot, odd = lit_rows(shot)
        checks.check(hot == [2] and not odd, "Down from the pointer's item lights the one below it",
                     f"lit {hot}")
        session.move(main.x + NEUTRAL[0], main.y + NEUTRAL[1])
        shot, _ = session.wait_until_stable(main)
        hot, _ = lit_rows(shot)
        checks.check(hot == [], "leaving with the pointer puts every item out", f"lit {hot}")

        # Ctrl+M: the switch and the lamp change and the music stops, as after a click on the switch.
        wait_for_audio(session, 3.0, timeout=30)
        before = session.audio.position()
        playing = session.audio.rms(before - 1.0, before)
        checks.check(playing >= audio.SILENT_RMS, "the music plays before Ctrl+M", f"RMS {playing:.0f}")
        session.xdotool("key", "ctrl+m")
        shot, _ = session.wait_until_stable(main)
        shot.save(os.path.join(artefacts, "muted.png"))
        wanted = scene.expected({SWITCH_ROW: "toggle_sound_off.png", SPEAKER_ROW: "speaker_off.png"})
        for row, name in ((SWITCH_ROW, "switch"), (SPEAKER_ROW, "lamp")):
            rect = scene.rect(row)
            share = scene.matching_fraction(shot.crop(*rect), wanted.crop(*rect))
            checks.check(share >= 0.97, f"after Ctrl+M the {name} shows its off picture", f"{share:.1%} match")
        wait_for_audio(session, before + 2.5, timeout=30)
        tail = session.audio.rms(before + 1.5, before + 2.5)
        checks.check(tail < audio.SILENT_RMS, "after Ctrl+M the music is off", f"RMS {tail:.0f}")

        # Enter opens the lit item exactly as a click: Tab twice lights 语文学习.
        session.xdotool("key", "Tab")
        session.xdotool("key", "Tab")
        session.wait_until_stable(main)
        session.xdotool("key", "Return")
        window = session.wait_for_window("语文学习", SIZE)
        checks.check(window.size == SIZE, "Enter opens the 语文学习 window", repr(window))
        session.wait_until_stable(window)

        # Ctrl+M works in the subject window too: the music, off since the menu's Ctrl+M, comes back.
        session.xdotool("key", "ctrl+m")
        pressed = session.audio.position()
        wait_for_audio(session, pressed + 2.5, timeout=30)
        back = session.audio.rms(pressed + 1.5, pressed + 2.5)
        checks.check(back >= audio.SILENT_RMS, "Ctrl+M in the subject window switches the music on again",
                     f"RMS {back:.0f}")
        session.move(window.x + 824 + 24, window.y + 170 + 24)
        session.click(window.x + 824 + 24, window.y + 170 + 24)
        checks.check(wait_gone(session, "语文学习"), "its exit hot spot closes it again")
        time.sleep(0.3)
        checks.check(session.running(), "the program is still running")


if __name__ == "__main__":
    harness.main("menu_keys", [keys_move_highlight_mute_and_open])
