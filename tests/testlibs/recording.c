// SPDX-License-Identifier: GPL-3.0-or-later
// A content module that only records that it ran. It exports several of the table's entry names so
// that a test can copy it into a run directory under the matching library name.
#include "record.h"

#define ENTRY(name) \
    void name(void) { record("call " #name); }

ENTRY(ywxxs_cxsm)
ENTRY(ktrws_rsxz)
ENTRY(yyxxs_ywzm)
ENTRY(zlkfs_gjpt)
ENTRY(kalindo_test_entry)

// An entry that calls back into the test while it runs, the way a module's nested event loop would.
static void (*callback)(void);
void kalindo_set_callback(void (*function)(void)) { callback = function; }
void kalindo_test_nesting(void) {
    record("call kalindo_test_nesting");
    if (callback) callback();
}
