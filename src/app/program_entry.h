// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's entry: creates the global state, hands over the clean-up routine, registers the
// "TaskbarCreated" message, loads the main window and runs the event loop. Returns the exit code 0.
int ProgramEntry();
