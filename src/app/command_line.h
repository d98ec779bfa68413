// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The terminal side of the program: `--help` and `--version` are answered on standard output
// without starting the window system (so they work without a display). Returns the exit code when
// the command line was fully handled, or -1 when the program should start as usual.
int AnswerCommandLine(int argc, char** argv);
