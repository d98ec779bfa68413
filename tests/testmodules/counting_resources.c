// SPDX-License-Identifier: GPL-3.0-or-later
/* A stand-in for the resource library "dtsj.dll": the seven subject entries under their GBK names. Every
 * call appends "fetch <n>" to the marker file and returns a fresh 2x2 bitmap whose colour changes with
 * each call, so a test sees both how often a window fetched its background and that it showed the
 * latest one. */
#include <stdint.h>
#include <string.h>

#include "marker.h"

static struct {
    uint32_t align;
    int32_t count;
    unsigned char bytes[70];
} block;

static int calls;

/* Colours by call number (blue, green, red), so call 1 gives red, call 2 green, call 3 blue. */
static const unsigned char colours[][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}};

static void put32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(value >> (8 * i));
}

static const void* fetch(int subject) {
    ++calls;
    char line[32];
    snprintf(line, sizeof line, "fetch %d", subject);
    write_marker(line);

    unsigned char* b = block.bytes;
    memset(b, 0, sizeof block.bytes);
    b[0] = 'B';
    b[1] = 'M';
    put32(b + 2, sizeof block.bytes);
    put32(b + 10, 54);
    put32(b + 14, 40);
    put32(b + 18, 2);
    put32(b + 22, 2);
    b[26] = 1;
    b[28] = 24;
    put32(b + 34, 16);
    const unsigned char* c = colours[calls % 3];
    for (int row = 0; row < 2; ++row) {
        for (int x = 0; x < 2; ++x) memcpy(b + 54 + row * 8 + x * 3, c, 3);
    }
    block.count = (int32_t)sizeof block.bytes;
    return block.bytes;
}

#define SUBJECT(symbol, gbk, index)                                               \
    __attribute__((visibility("default"))) const void* symbol(void) __asm__(gbk); \
    const void* symbol(void) { return fetch(index); }

SUBJECT(subject_objects, "\xca\xb6\xce\xef", 1)
SUBJECT(subject_chinese, "\xd3\xef\xce\xc4", 2)
SUBJECT(subject_math, "\xca\xfd\xd1\xa7", 3)
SUBJECT(subject_english, "\xd3\xa2\xd3\xef", 4)
SUBJECT(subject_puzzles, "\xd6\xc7\xc1\xa6", 5)
SUBJECT(subject_reading, "\xcb\xd0\xb6\xc1", 6)
SUBJECT(subject_fun, "\xd3\xe9\xc0\xd6", 7)
