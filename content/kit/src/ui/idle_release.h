// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the launcher gives back once a child has left the activities for the menu. Pictures and pixmaps
// go as an activity closes; the toolkit's font engines (each with its font file mapped and its glyph
// images) a while later, when no activity has opened meanwhile: making them again costs the next
// activity's window 3-10 ms, which a child going from one activity to the next should not pay each
// time.
namespace kit::idle {

inline constexpr int kFontsAfterMs = 10000;

// Starts (or starts again) the wait after which releaseFonts() runs.
void scheduleFontRelease();
// Lets go of every font engine no window uses, unless an activity is open.
void releaseFonts();

}  // namespace kit::idle
