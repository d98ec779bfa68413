// SPDX-License-Identifier: GPL-3.0-or-later
// Resource entries returning good and bad blocks. A block is a 32-bit little-endian byte count
// followed by that many bytes; the entry returns the address just past the count.
#include <stdint.h>
#include <string.h>

#include "record.h"

struct Block {
    int32_t count;
    unsigned char bytes[12];
};

static const struct Block good = {12, "hello block"};
static const struct Block zero = {0, "unused"};
static const struct Block negative = {-5, "unused"};
// Claims far more bytes than the library holds.
static const struct Block pastSegment = {0x7fff0000, "short"};

const void* block_good(void) { return good.bytes; }
const void* block_zero(void) { return zero.bytes; }
const void* block_negative(void) { return negative.bytes; }
const void* block_null(void) { return 0; }
const void* block_past_segment(void) { return pastSegment.bytes; }

// A well-formed block that lives on the heap, outside the library. Freed when the library is unloaded,
// so that a test run under LeakSanitizer does not report it.
static unsigned char* heap;

__attribute__((destructor)) static void release_heap(void) { free(heap); }

const void* block_outside(void) {
    if (!heap) {
        heap = malloc(16);
        int32_t count = 8;
        memcpy(heap, &count, 4);
        memcpy(heap + 4, "heapdata", 8);
    }
    return heap + 4;
}

// The seven subject entries under their GBK names, each giving the good block, so that this library
// can stand in for "dtsj.dll" in a test's run directory.
#define SUBJECT(symbol, gbk)               \
    const void* symbol(void) __asm__(gbk); \
    const void* symbol(void) { return good.bytes; }

SUBJECT(subject_objects, "\xca\xb6\xce\xef")
SUBJECT(subject_chinese, "\xd3\xef\xce\xc4")
SUBJECT(subject_math, "\xca\xfd\xd1\xa7")
SUBJECT(subject_english, "\xd3\xa2\xd3\xef")
SUBJECT(subject_puzzles, "\xd6\xc7\xc1\xa6")
SUBJECT(subject_reading, "\xcb\xd0\xb6\xc1")
SUBJECT(subject_fun, "\xd3\xe9\xc0\xd6")
