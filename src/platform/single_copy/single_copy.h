// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// One running copy per user and display. The first copy listens on a local socket in
// $XDG_RUNTIME_DIR whose name carries the display; a later start in the same session connects to it,
// asks it to come forward (passing on its activation token, if it was given one) and is told to end. Another
// user (another runtime directory) or another display gets a socket of its own, and so a copy of its own.

// The folder where copies of this user meet: $XDG_RUNTIME_DIR when it is a private folder of this user
// (a real directory, owned by the user, mode 0700 or less), else <temporary folder>/kalindo-<uid>, made
// 0700 and checked the same way. Empty when neither can be had safely (someone else made that folder, or
// opened it to others): the caller then runs on its own.
std::string singleCopyFolder();

// The socket path for this user and display: <folder>/kalindo-<display>.socket, the display name reduced
// to letters, digits, '-' and '_' (":70.0" → "_70_0"). Empty when there is no safe folder.
std::string singleCopySocketPath();

// A Wayland activation token is passed on only when it is this long at most and made of what tokens are
// made of (letters, digits and - _ . : / + =): it comes from the environment of whoever started us.
constexpr int kMaxActivationTokenBytes = 512;
bool plausibleActivationToken(const std::string& token);

// The request line a second start sends: "forward-token TOKEN\n" with a plausible token (the one the
// desktop gave this start in XDG_ACTIVATION_TOKEN), else plain "forward\n".
std::string singleCopyRequest(const char* activationToken);

// Where the window system is Wayland, keeps a plausible token for the toolkit's next request to
// activate a window (which then uses and forgets it); elsewhere does nothing.
void useActivationToken(const std::string& token);

// Asks the copy listening at `socketPath` to come forward; true once it has answered "ok". Every wait
// (connecting, writing, the answer) counts against `timeoutMs`; a listener run by another user is not
// believed (its uid is checked on the connection), nor an answer longer than a short line.
bool askRunningCopy(const std::string& socketPath, int timeoutMs);

// True when another copy already runs in this session: it has been asked to come forward and has
// answered, and the caller should end. False when this process is the first: it now listens and
// `comeForward` runs on the UI thread each time a later start asks, with the start's activation token
// (empty when it brought none). A socket file left behind by a
// copy that crashed answers no one and is replaced. A start that finds the first copy's lock taken asks
// for 3 s at most in all, then runs on its own. The listening copy answers only peers of its own user,
// drops a request longer than a short line (a token request longer than its token's cap, or one whose
// token holds anything a token does not) and a peer silent for 2 s. Needs initialize() first.
bool handOverToRunningCopy(void (*comeForward)(const std::string& activationToken));

// At a clean exit: stops listening and removes the socket and its lock file (also done when the
// application's event loop quits). Safe to call when this copy never listened.
void releaseSingleCopy();

}  // namespace platform
