// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Seams between the files of the platform core that no other part of the program needs.

#include <cstdint>

#include "platform/window/handles.h"

namespace platform::core {

// Live top-level windows of the program; runEventLoop ends when the count falls to zero.
void windowCreated();
void windowDestroyed();
int liveWindowCount();

// The first procedure of every window's chain; it runs the window's will-be-destroyed event.
std::intptr_t defaultWindowProc(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);
void installDefaultWindowProc(NativeHandle window);
// Drops the window's procedure chain and stops its timers; the handle is about to be released.
void forgetWindow(NativeHandle window);

// Installs the font-name substitutions the program's captions rely on.
void installFontSubstitutions();

}  // namespace platform::core
