// SPDX-License-Identifier: GPL-3.0-or-later
// 乘法口诀: the nine-nine table (45 lines) as the triangle schools print, chanted with the line lit,
// any line said when touched, and a quiz that comes back to the lines a child misses.
#include "activity_info.h"
#include "chantpage.h"

KALINDO_ENTRY(sxxxs_cfkj) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { a.setPage(sxxxs::chantPage(a, sxxxs::multiplicationSetup())); });
}
