// SPDX-License-Identifier: GPL-3.0-or-later
/* The library the resource-block fuzzer loads: one entry that returns whatever address the fuzzer set,
 * and a writable arena in the library's own memory where the fuzzer puts counts and block bytes. */
#include <stdint.h>

unsigned char fuzz_arena[8192];
static const void* returned;

void fuzz_set_returned(const void* address) { returned = address; }
const void* fuzz_block(void) { return returned; }
