// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// One running copy per user and display. The first copy listens on a local socket in
// $XDG_RUNTIME_DIR whose name carries the display; a later start in the same session connects to it,
// asks it to come forward and is told to end. Another user (another runtime directory) or another
// display gets a socket of its own, and so a copy of its own.

// The socket path for this user and display: $XDG_RUNTIME_DIR/kalindo-<display>.socket, the display
// name reduced to letters, digits, '-' and '_' (":70.0" → "_70_0"). Without a runtime directory the
// temporary directory and the user id stand in.
std::string singleCopySocketPath();

// True when another copy already runs in this session: it has been asked to come forward and has
// answered, and the caller should end. False when this process is the first: it now listens and
// `comeForward` runs on the UI thread each time a later start asks. A socket file left behind by a
// copy that crashed answers no one and is replaced. Needs initialize() first.
bool handOverToRunningCopy(void (*comeForward)());

}  // namespace platform
