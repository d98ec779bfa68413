// SPDX-License-Identifier: GPL-3.0-or-later
/* A test module tells the test that it ran by appending one line, "<entry> ran", to the file named by
 * $KALINDO_TEST_MARKER, or to "testmodule-marker.txt" in the current directory (the program's run
 * directory) when that is not set. */
#pragma once

#include <stdio.h>
#include <stdlib.h>

#define KALINDO_STR2(x) #x
#define KALINDO_STR(x) KALINDO_STR2(x)

static void write_marker(const char* what) {
    const char* file = getenv("KALINDO_TEST_MARKER");
    FILE* out = fopen(file && *file ? file : "testmodule-marker.txt", "a");
    if (!out) return;
    fprintf(out, "%s\n", what);
    fclose(out);
}
