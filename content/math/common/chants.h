// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two rhymes children chant: the addition rhyme within 10 (一加一得二 …) and the nine-nine
// multiplication table (一一得一 … 九九八十一). Each line is made from its two numbers, the way schools
// print them: a product under ten takes 得 (三三得九), a product of ten or more follows directly
// (二五一十, 四五二十, 三七二十一).
#include <vector>

#include "cnum.h"

namespace sxxxs {

struct ChantLine {
    int a;    // the smaller number, said first
    int b;    // the larger number
    int row;  // the row of the triangle the line stands in
    int column;
    Words words;
};

// 45 lines, row by row as taught ("5 的乘法口诀": 一五得五, 二五一十, 三五十五, 四五二十, 五五二十五):
// row b holds 一b … bb, so line (a, b) is a × b, a ≤ b.
const std::vector<ChantLine>& multiplicationChant();

// 25 lines a + b ≤ 10, a ≤ b, row by row by their sum (row 2: 一加一得二 … row 10: 一加九得十 …
// 五加五得十); the column is a.
const std::vector<ChantLine>& additionChant();

// The line's text for a pair (either order), or an empty Words when there is none.
Words multiplicationLine(int a, int b);

}  // namespace sxxxs
