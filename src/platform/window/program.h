// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// Prepares the toolkit: creates the application object, makes the run directory the current
// directory, maps the font names "宋体" and "SimSun" to the installed Song-style CJK face, and opens
// audio in the background. Must be the first call of main(); arguments are ignored.
void initialize(int& argc, char** argv);

// The directory that holds the program file, without a trailing separator.
const std::string& runDirectory();

// The directory of the architecture-independent side files (cursors, help, web link, data,
// licences): the run directory itself where they lie beside the program (a developer's build), else
// the folder the build set for an installation (KALINDO_SIDE_FILES_DIR, relative to the program's
// folder unless absolute), e.g. /usr/share/kalindo beside /usr/lib/kalindo.
std::string sideFileDirectory();

// Tests point the program at a directory of their own; it also becomes the current directory.
void setRunDirectoryForTests(const std::string& directory);

// The routine run once when the program ends normally (endProgram). Handed over once at start-up.
void setEndOfProgramHook(void (*hook)());

// The routine that releases every loaded content library; run by endProgram after the hook, and by the
// fatal path. Registered by the module table at start-up.
void setLibraryReleaser(void (*releaser)());

// Delivers events until the last window of the program has been destroyed, then returns.
void runEventLoop();

// The orderly end: runs the end-of-program hook (at most once per process), then the library
// releaser, flushes output and ends the process with `exitCode`. Does not return.
[[noreturn]] void endProgram(int exitCode);

// Ends the process at once with `exitCode`, skipping the end-of-program hook. Used after a fatal
// error once the libraries have been released.
[[noreturn]] void exitProcess(int exitCode);

}  // namespace platform
