// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// Reads the value of `key` in `[section]` of an INI file with the lookup rules of the classic INI read:
// no file, no section or no key gives empty text; section and key names match without regard to
// case; surrounding spaces are trimmed, and a value in matching quotes loses them; at most 10239
// characters are returned. Only the first 64 KB of the file are read; anything after that is not
// looked at.
std::string readIniValue(const std::string& path, const std::string& section, const std::string& key);

// Opens `address` in the user's default web browser, a separate program started without a shell with
// the address as one argument (an empty address opens the browser with no page). No handle is kept;
// every failure is silent.
void openWebAddress(const std::string& address);

// Opens a file with the program the desktop associates with it, asking for a maximised window where
// the desktop allows. Silent on failure.
void openWithAssociatedProgram(const std::string& path);

}  // namespace platform
