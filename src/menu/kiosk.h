// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "menu/menu.h"
#include "platform/window/handles.h"

// Kiosk mode keeps a child inside Kalindo. Whatever leaves the program from the main menu - the exit
// and minimize hot spots, settings, the web link and help - waits for a grown-up: the control is held
// for three seconds, then a sum is answered. Outside kiosk mode every control acts at once, as always.

// A sum a grown-up does at a glance and a small child cannot: two two-digit numbers whose ones and
// whose tens both carry (67 + 58 = 125).
struct GateSum {
    int left = 0;
    int right = 0;
};
GateSum MakeGateSum(std::mt19937& random);
// "67 + 58 = ?"
std::string GateSumText(const GateSum& sum);

// The main menu's controls that lead out of the program.
enum class GatedControl { Exit, Minimize, Settings, WebPage, HelpFile };

constexpr std::uint32_t kKioskHoldMs = 3000;
constexpr std::uint32_t kKioskHoldTickMs = 30;
constexpr int kKioskHintMs = 2500;
constexpr int kKioskGateTries = 3;

// Left button pressed on a gated control: outside kiosk mode its action runs now; in kiosk mode the
// hold begins, and the ring over the control starts to fill.
void OnGatedControlPressed(GatedControl control);
// Left button pressed on a sprite of the main menu: the gated items begin their hold.
void OnObjectLeftPressed(std::int32_t pressed);
// Left button released anywhere over the main menu: a hold short of three seconds ends, with a hint
// for the parent beside the control.
void OnGatedControlReleased();
// The hold's timer: fills the ring; once the hold has lasted three seconds, asks the sum and runs the
// control's action when the answer is right. A button found up ends the hold as a release does.
void OnKioskHoldTimer(platform::NativeHandle window, std::uint32_t message, std::uintptr_t id,
                      std::uint32_t time);

// Whether a menu action released over its item is left to the hold (kiosk mode, an action that leads
// out). Such a release, or the keyboard's Enter on the item, shows the hint instead.
bool KioskHoldsAction(MenuAction action);

// The window system asks to close the main window (Alt+F4): allowed once the sum is answered.
bool OnMainWindowCloseRequested();

// Opens the gate window with a fresh sum; true when a grown-up answered it. Asking again while the
// gate is open answers false at once.
bool AskParentGate();

// The milliseconds the hold measures; tests put a clock of their own here (null: the real one).
void SetKioskClockForTests(std::uint32_t (*clock)());
