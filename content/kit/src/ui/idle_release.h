// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the launcher gives back once a child has left the activities for the menu. Pictures and pixmaps
// go as an activity closes; a while later, when no activity has opened meanwhile, the toolkit's font
// engines (each with its font file mapped and its glyph images), the synthesiser (espeak-ng, unloaded)
// and the pinyin dictionary: making them again costs the next activity's window 3-10 ms and its
// warm-up thread and voice ~15 ms, which a child going from one activity to the next should not pay
// each time.
namespace kit::idle {

inline constexpr int kFontsAfterMs = 10000;

// Starts (or starts again) the wait after which releaseIdle() runs.
void scheduleIdleRelease();
// Lets go of every font engine no window uses, unless an activity is open.
void releaseFonts();
// Unloads the synthesiser and lets go of the dictionary, unless an activity is open. False when the
// voice was still busy (nothing was let go of; try again later).
bool releaseVoice();
// Takes the clean pages of code and constants of the libraries the activities brought (the kit, the
// modules, what they load) out of this process's resident memory; they come back from the page cache
// on their next touch (safe at any time; it is run only when no activity is open, which would fetch
// them straight back). Returns the kB let go of.
long releaseCodePages();
// All of the above; while the voice is busy, tried again after another wait.
void releaseIdle();

}  // namespace kit::idle
