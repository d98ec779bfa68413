// SPDX-License-Identifier: GPL-3.0-or-later
// Test libraries tell the tests what happened to them by appending lines to the file named by
// $KALINDO_TEST_RECORD: "load <path>" when loaded, "unload <path>" when unloaded, "call <entry> <path>"
// for each entry call. The path is the library's own file, so copies under other names stay apart.
#pragma once

#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>

static void record(const char* what) {
    const char* file = getenv("KALINDO_TEST_RECORD");
    if (!file || !*file) return;
    Dl_info info;
    const char* self = dladdr((void*)&record, &info) && info.dli_fname ? info.dli_fname : "?";
    FILE* out = fopen(file, "a");
    if (!out) return;
    fprintf(out, "%s %s\n", what, self);
    fclose(out);
}

__attribute__((constructor)) static void record_load(void) { record("load"); }
__attribute__((destructor)) static void record_unload(void) { record("unload"); }
