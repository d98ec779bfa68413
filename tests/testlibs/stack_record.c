// SPDX-License-Identifier: GPL-3.0-or-later
// Lets the stack-disturbing library record its load and unload like the other test libraries.
#include "record.h"
