# SPDX-License-Identifier: GPL-3.0-or-later
"""The path every content end-to-end test walks through a subject window of the real program: open the
subject from the main menu, press each of its picture buttons in turn, wait for the activity window to
be painted in the kit's look, let the test do its own part inside, close the window by its exit button
and by Escape in turn, and see the subject window answer the pointer again.

    main = start(session)
    subject = Subject(session, main, row=2, count=8)
    for step in subject.activities(checks, [("初学声母", "cxsm"), ...], artefacts, paper=(450, 665)):
        ...  # step.index, step.title, step.name, step.window, step.shot (the painted window)
"""

import functools
import os
import time

import harness
import scene
from test_hover import NEUTRAL, SWITCH, wait_for_silence
from test_subjects import BUTTON, buttons, face, open_subject, wait_gone

SIZE = (900, 675)                       # every activity window
HEADER = 96                             # the activity header's height; the stage starts below it
EXIT = (900 - 18 - 34, 48)              # centre of the header's exit button, window coordinates
REST = (450, 20)                        # a bare point of the header: the pointer's place while waiting
SKY, SKY_AT = (0x7C, 0xC6, 0xEE), (450, 8)   # the header's sky band
PAPER = (0xFF, 0xF8, 0xE7)              # the cream stage
# The top of the first row of buttons, by how many buttons the subject window has (two to a row).
FIRST_ROW = {4: 304, 8: 272, 10: 232}


def pointer(session):
    """Where the pointer is on the screen."""
    place = dict(line.split("=", 1) for line in session.xdotool("getmouselocation", "--shell").split())
    return int(place["X"]), int(place["Y"])


# `xdotool mousemove --sync` waits for the pointer to move: sent to where it already is, it holds the
# test up for 15 s. These two leave it out then.
def move(session, x, y):
    if pointer(session) != (x, y):
        session.move(x, y)


def click(session, x, y):
    if pointer(session) == (x, y):
        session.move(x + 1, y)
    session.click(x, y)


def start(session, music=True):
    """Starts the program with data and settings folders of its own and returns its main window, the
    pointer resting on bare background. With `music=False` the menu music is switched off first and
    the sound has died away: an activity's own sounds are then heard alone."""
    home = os.path.join(session.tmp, "home")
    session.start({"XDG_DATA_HOME": os.path.join(home, "data"), "XDG_CONFIG_HOME": os.path.join(home, "config")})
    main = session.wait_for_main_window()
    if not music:
        click(session, main.x + SWITCH[0], main.y + SWITCH[1])
    move(session, main.x + NEUTRAL[0], main.y + NEUTRAL[1])
    if not music:
        wait_for_silence(session)
    return main


def near(a, b, tolerance=40):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def painted(shot, paper=None):
    """The header's sky band and, where `paper` names a bare point of the stage, the cream stage there."""
    return near(shot.pixel(*SKY_AT), SKY, 60) and (paper is None or near(shot.pixel(*paper), PAPER, 30))


@functools.lru_cache(maxsize=None)
def hot_face():
    return face("button_hot.jpg")


# How to take the painted window once its look is there: `still` waits for it to stop changing;
# `still_or_moving` gives up after a few seconds for games that keep moving by themselves (moles,
# falling blocks); `a_moment` takes it a moment later, as the first page's own drawing follows the
# window's, without waiting for it to stand still.
def still(session, window):
    return session.wait_until_stable(window)[0]


def still_or_moving(session, window):
    try:
        return session.wait_until_stable(window, timeout=4)[0]
    except harness.HarnessError:
        return session.screenshot(window)


def a_moment(session, window):
    time.sleep(0.3)
    return session.screenshot(window)


def wait_painted(session, window, paper=None, settle=still, timeout=20):
    """The window once it is painted in the activity look (or as it is after `timeout`), taken by
    `settle`. A window is found a moment before it is painted over the subject window, and the first
    activity of a session also loads the kit and starts the voice."""
    deadline = time.monotonic() + timeout
    while not painted(session.screenshot(window), paper) and time.monotonic() < deadline:
        time.sleep(0.1)
    return settle(session, window)


class Step:
    """One activity opened from its button: its place in the subject window, its painted window.
    A test that closes the window its own way says so with closed_by(how)."""

    def __init__(self, index, title, name, window, shot):
        self.index, self.title, self.name, self.window, self.shot = index, title, name, window, shot
        self.how = None

    def closed_by(self, how):
        self.how = how


class Subject:
    """A subject window opened from the main menu's item `row`, with its `count` picture buttons."""

    def __init__(self, session, main, row, count):
        self.session = session
        self.window = open_subject(session, main, row)
        self.places = buttons(FIRST_ROW[count], count)

    def press(self, index):
        left, top = self.places[index]
        click(self.session, self.window.x + left + 60, self.window.y + top + 14)

    def open(self, checks, index, title, kind="activity window"):
        """Presses button `index`; the activity window `title` of 900x675, or None after a failed check."""
        self.press(index)
        try:
            return self.session.wait_for_window(title, SIZE)
        except harness.HarnessError as error:
            checks.check(False, f"{title} opens its {kind}", str(error)[:300])
            return None

    def answers_again(self, checks, title, button, timeout=10):
        """Hovering button `button` of the subject window lights it: the window takes input again. The
        pointer goes away and back until it does, as the window may still be settling after the activity
        closed."""
        left, top = self.places[button]
        deadline = time.monotonic() + timeout
        while True:
            move(self.session, self.window.x + 60, self.window.y + 640)
            move(self.session, self.window.x + left + 60, self.window.y + top + 14)
            lit, _ = self.session.wait_until_stable(self.window)
            share = scene.matching_fraction(lit.crop(left, top, *BUTTON), hot_face(), tolerance=12)
            if share >= 0.6 or time.monotonic() > deadline:
                break
            time.sleep(0.3)
        checks.check(share >= 0.6 and self.session.running(), f"after {title} the subject window answers again",
                     f"hot face {share:.1%}")
        return share

    def activities(self, checks, activities, artefacts, paper=None, settle=still, kind="activity window"):
        """Opens the `activities` ((title, name) in button order) one after another and yields a Step for
        each painted window, after checking it is there and painted and saving it as `<name>.png` in
        `artefacts`; once the caller's part is done, closes it by the exit button (even places) or Escape
        (odd places), and checks that it is gone and that the subject window answers again (hovering the
        next button, so that each one is lit in turn)."""
        session = self.session
        for index, (title, name) in enumerate(activities):
            window = self.open(checks, index, title, kind)
            if window is None:
                continue
            move(session, window.x + REST[0], window.y + REST[1])
            shot = wait_painted(session, window, paper, settle)
            shot.save(os.path.join(artefacts, f"{name}.png"))
            checks.check(window.size == SIZE and session.running(), f"{title} opens its 900x675 {kind}",
                         repr(window))
            checks.check(painted(shot, paper), f"{title} is painted in the activity look",
                         f"header {shot.pixel(*SKY_AT)}" + (f", stage {shot.pixel(*paper)}" if paper else ""))
            step = Step(index, title, name, window, shot)
            yield step
            if step.how is None:
                step.how = close_activity(session, window, escape=index % 2 == 1)
            checks.check(wait_gone(session, title), f"{step.how} closes {title}")
            self.answers_again(checks, title, (index + 1) % len(self.places))


def close_activity(session, window, escape):
    """Closes an activity window by Escape or by its exit button; says which."""
    if escape:
        move(session, window.x + REST[0], window.y + REST[1])
        session.xdotool("key", "Escape")
        return "Escape"
    click(session, window.x + EXIT[0], window.y + EXIT[1])
    return "the exit button"
