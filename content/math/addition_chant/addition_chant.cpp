// SPDX-License-Identifier: GPL-3.0-or-later
// 加法口诀: the addition rhyme within 10 (一加一得二 … 五加五得十) as a triangle by sums, chanted with
// the line lit, and a quiz on it.
#include "activity_info.h"
#include "chantpage.h"

KALINDO_ENTRY(sxxxs_jfkj) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        // Lines are ordered by their sum, so "sums up to n" is a first stretch of the table.
        sxxxs::ChantSetup setup{&sxxxs::additionChant(),
                                sxxxs::Op::Add,
                                QSizeF(150, 52),
                                {6, 12, 25},
                                {{"5以内的口诀", "wǔ yǐ nèi de kǒu jué"},
                                 {"7以内的口诀", "qī yǐ nèi de kǒu jué"},
                                 {"10以内的口诀", "shí yǐ nèi de kǒu jué"}}};
        a.setPage(sxxxs::chantPage(a, setup));
    });
}
