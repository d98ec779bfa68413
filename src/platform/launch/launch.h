// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting other programs for the shell openers: never through a shell, every argument passed as it is.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform::launch {

// The path of a program named like a command: a name with a '/' is taken as a path, any other name is
// looked up in $PATH. Empty when there is no such executable file.
std::string findExecutable(std::string_view name);

// Starts `argv[0]` (found as above) with `argv` in a session of its own, its standard streams on
// /dev/null and none of this process's other descriptors, and does not wait for it: it is not our child
// once started, so it never becomes a zombie of ours. True when the program was really started (the
// exec succeeded), false for a missing program or any other failure. `startedPid`, when given, receives
// the program's process id (only to recognise its windows: the process is not ours to wait for).
bool startDetached(const std::vector<std::string>& argv, pid_t* startedPid = nullptr);

// Runs a short query program (xdg-mime, xdg-settings) and returns what it printed, without the final
// line break; empty on failure, on a non-zero exit or after `timeoutMs`.
std::string readOutputOf(const std::vector<std::string>& argv, int timeoutMs);

}  // namespace platform::launch
