// SPDX-License-Identifier: GPL-3.0-or-later
// 乘法口诀: the nine-nine table (45 lines) as the triangle schools print, chanted with the line lit,
// any line said when touched, and a quiz that comes back to the lines a child misses.
#include "activity_info.h"
#include "chantpage.h"

KALINDO_ENTRY(sxxxs_cfkj) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        // Lines are ordered row by row, so "the rows up to n" is a first stretch of the table.
        sxxxs::ChantSetup setup{&sxxxs::multiplicationChant(),
                                sxxxs::Op::Mul,
                                QSizeF(92, 52),
                                {6, 15, 28, 45},
                                {{"1到3的口诀", "yī dào sān de kǒu jué"},
                                 {"1到5的口诀", "yī dào wǔ de kǒu jué"},
                                 {"1到7的口诀", "yī dào qī de kǒu jué"},
                                 {"全部口诀", "quán bù kǒu jué"}}};
        a.setPage(sxxxs::chantPage(a, setup));
    });
}
