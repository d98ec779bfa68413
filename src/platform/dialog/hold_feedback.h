// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/window/handles.h"

namespace platform {

// What a press that must be held shows: a ring that fills clockwise over a control's item as the hold
// goes on, and, when the press ends too soon, a short hint in a bubble beside the item that goes away
// by itself. Both are drawn over the control's window and never take the pointer. Rectangles are in
// the control's pixels; there is one ring and one hint for the whole program.

// Shows the ring centred on the rectangle, `fraction` of it filled (clamped to 0..1).
void showHoldRing(NativeHandle control, int x, int y, int width, int height, double fraction);
void hideHoldRing();

// Shows `text` above the rectangle, or below it where the window has no room above, for `ms`
// milliseconds. A new hint replaces the one shown.
void showHoldHint(NativeHandle control, int x, int y, int width, int height, const std::string& text, int ms);
void hideHoldHint();

// Whether the left button is down, as the window system last told the program.
bool leftButtonHeld();

}  // namespace platform
