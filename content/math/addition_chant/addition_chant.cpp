// SPDX-License-Identifier: GPL-3.0-or-later
// 加法口诀: the addition rhyme within 10 (一加一得二 … 五加五得十) as a triangle by sums, chanted with
// the line lit, and a quiz on it.
#include "activity_info.h"
#include "chantpage.h"

KALINDO_ENTRY(sxxxs_jfkj) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(sxxxs::chantPage(a, sxxxs::additionSetup())); });
}
