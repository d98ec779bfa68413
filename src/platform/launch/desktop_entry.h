// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Just enough of the desktop's application entries (".desktop" files) to start the program the
// desktop has chosen for a web address or a file type, without a shell.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::desktop {

// The file of the application entry `id` ("xchm.desktop"): looked up in "applications" under
// $XDG_DATA_HOME (default ~/.local/share) and then each of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share); "vendor-app.desktop" is also found as "vendor/app.desktop". Empty when
// there is none.
std::string findEntryFile(std::string_view id);

// The Exec line of the "[Desktop Entry]" group of an entry file, with the general escapes (\s \n \t \r
// \\) resolved. Empty when missing.
std::string readExecLine(const std::string& entryFile);

// The argument list of an Exec line for opening `target` (a file path or an address): quoted arguments
// are unquoted; %f %F %u %U become the target as exactly one argument, or no argument at all when the
// target is empty; %% becomes %; the other field codes are dropped. When the line has no target code,
// a non-empty target is appended. Nothing when the line is empty or its quoting is broken.
std::optional<std::vector<std::string>> expandExec(std::string_view exec, const std::string& target);

}  // namespace platform::desktop
