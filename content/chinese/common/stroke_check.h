// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Judges one stroke a child drew against the stroke the character expects next. Plain geometry on
// the stroke data's medians, so tests and benchmarks call it without a window.
#include "strokes.h"

namespace yw {

enum class Verdict {
    Right,        // the expected stroke, the right way, in its place
    Reversed,     // the expected stroke's line, drawn from its end to its start
    OtherStroke,  // another stroke of the character (usually one that comes later)
    Misplaced,    // the expected stroke's shape, but away from where it belongs
    WrongShape,   // nothing of the character looks like it
    Scribble,     // a zigzag or a scrawl far longer and more winding than any stroke
    TooShort,     // a tap or a tiny dab
};

struct Judgement {
    Verdict verdict = Verdict::WrongShape;
    int stroke = -1;      // the stroke it was taken for (the expected one, or the other one found)
    double distance = 0;  // mean distance to the expected median, in data units (1024 box)
};

// `drawn` is in data coordinates (y up). `expected` indexes character.medians.
Judgement judgeStroke(const Polyline& drawn, const Character& character, int expected);

// How far a drawn line may stray from a median of this length and still count as that stroke.
double strokeTolerance(double medianLength);

// What the activity says for a verdict, in words for a child.
const char* verdictWords(Verdict verdict);
const char* verdictPinyin(Verdict verdict);

}  // namespace yw
