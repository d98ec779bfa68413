// SPDX-License-Identifier: GPL-3.0-or-later
// What the fuzzed readers' files name but no fuzzer reaches: the fatal error box and the run directory
// (the module binding calls them only when a library or an entry is missing or the stack moved, and the
// fuzzer's library always has its entry), and the shell call of the tray record (only the text cut is
// fuzzed). Linking the real ones would pull in every window of the program. Reaching any of them is a
// finding, so each one ends the run loudly.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/fatal.h"
#include "platform/window/program.h"
#include "tray/tray.h"

void ReportFatalError(int code, const std::string& message) {
    std::fprintf(stderr, "fatal error box %d: %s\n", code, message.c_str());
    std::abort();
}

namespace platform {
const std::string& runDirectory() {
    std::fprintf(stderr, "the run directory was asked for\n");
    std::abort();
}
}  // namespace platform

TrayShellFunction TrayShellCall = [](std::uint32_t, std::uint8_t*) -> bool { std::abort(); };
