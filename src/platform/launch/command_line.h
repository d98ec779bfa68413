// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace platform {

// One switch of the program's command line: a long name ("version") and an optional one-letter
// name ('V').
struct CommandLineSwitch {
    const char* name;
    char letter;
};

// What the command line asked for: the program's switches given, and every argument that is neither
// one of them nor one of the window system's own options (-platform, -display, …), in order.
struct ParsedCommandLine {
    std::vector<std::string> given;
    std::vector<std::string> unknown;
    bool has(const char* name) const;
};

// Reads the command line without needing the window system, so it works before the toolkit starts
// and without a display.
ParsedCommandLine parseCommandLine(int argc, char** argv, const std::vector<CommandLineSwitch>& switches);

}  // namespace platform
