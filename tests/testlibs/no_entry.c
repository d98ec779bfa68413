// SPDX-License-Identifier: GPL-3.0-or-later
// A library that loads fine but lacks every entry the program asks for.
#include "record.h"

int kalindo_unrelated_export(void) { return 7; }
