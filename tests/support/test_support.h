// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace testsupport {

// A fresh empty directory under the system's temporary directory, removed at process exit.
std::string makeTempDir();

// Path of a committed fixture file (tests/fixtures/...).
std::string fixturePath(const std::string& name);

// Path of a test-only library built for the tests (build/testlibs/...).
std::string testLibraryPath(const std::string& name);

// Runs the event loop for `ms` milliseconds (lets queued closes, timers and repaints happen).
void processEventsFor(int ms);

}  // namespace testsupport
