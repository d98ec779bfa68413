// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arithmetic questions for 初级算数 and 高级算数, generated per level. A question holds only its
// operands and operation; the answer is always worked out from them (answerOf), never stored.
#include <QString>
#include <random>
#include <vector>

#include "cnum.h"

namespace sxxxs {

enum class Op { Add, Sub, Mul, Div };

struct Arith {
    int a = 0;
    int b = 0;
    Op op = Op::Add;
    bool operator==(const Arith&) const = default;
};

int answerOf(const Arith& q);
// Addition whose ones make ten or more (进位), subtraction whose ones need borrowing (退位).
bool regroups(const Arith& q);
QString symbolOf(Op op);        // + − × ÷
QString shown(const Arith& q);  // "7 + 5 = ?"
Words spoken(const Arith& q);   // "七加五等于几？" with pinyin

enum class Regroup { Never, Always, Either };

// What one level asks: which operations, the largest number that may appear anywhere (operands and
// answer), the smallest operand, and whether carrying/borrowing is required, forbidden or free.
struct ArithLevel {
    const char* name;        // shown on the level button, e.g. "10以内加法"
    const char* namePinyin;  // proofread
    std::vector<Op> ops;
    int max;
    int minOperand;
    Regroup regroup;
    bool column;  // shown also as column arithmetic, step by step
};

const std::vector<ArithLevel>& basicLevels();     // 初级算数: within 10, then 20
const std::vector<ArithLevel>& advancedLevels();  // 高级算数: within 100, × and ÷ from the table

// True when `q` is a question of `level` (operands, answer, regroup rule).
bool fits(const Arith& q, const ArithLevel& level);

// A new question of `level`, never equal to `previous`.
Arith generate(const ArithLevel& level, std::mt19937& rng, const Arith* previous);

// Column arithmetic: the steps from the ones to the tens (to the hundreds, for a carried 100).
struct ColumnStep {
    int place;      // 0 ones, 1 tens, 2 hundreds
    int top;        // the digit on top in this place (after a borrow was taken away: see borrowed)
    int bottom;     // the digit below (0 when the lower number has no digit here)
    int carryIn;    // 1 when a ten was carried into this place (addition)
    bool borrowed;  // a ten was lent to the place on the right (subtraction): top already reduced by 1
    bool lends;     // this place borrows a ten from the left (subtraction)
    int digit;      // the answer digit written here
};
std::vector<ColumnStep> columnSteps(const Arith& q);

}  // namespace sxxxs
