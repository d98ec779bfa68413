// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// On X11: a top-level window destroyed by another client is closed the way its own exit control closes
// it (an activity returns to its subject window, the main window ends the program cleanly). Called once
// by initialize(); does nothing on other window systems.
void watchWindowsDestroyedOutside();

}  // namespace platform
