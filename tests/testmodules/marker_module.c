// SPDX-License-Identifier: GPL-3.0-or-later
/* The smallest content module: its entry records that it ran and returns at once. */
#include "marker.h"

__attribute__((visibility("default"))) void ENTRY_NAME(void) { write_marker(KALINDO_STR(ENTRY_NAME) " ran"); }
