// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

namespace platform {

// Asks the window manager to maximise the top-level windows that the process `pid` shows in the next
// few seconds, for programs (the help viewer) that have no option of their own for it. Returns at once;
// the watch runs on a short-lived thread with its own display connection and gives up silently without
// an X display, without a window manager, or when no such window appears.
void maximizeWindowsOf(pid_t pid);

}  // namespace platform
