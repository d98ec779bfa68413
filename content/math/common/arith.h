// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Arithmetic questions for 初级算数 and 高级算数, generated per level. A question holds only its
// operands and operation; the answer is always worked out from them (answerOf), never stored.
#include <QString>
#include <optional>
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
// Addition that carries in any place (进位: 38 + 47, and 50 + 50 whose tens make ten), subtraction that
// borrows in any place (退位: 52 − 27, and 100 − 20 whose hundreds lend to the tens).
bool regroups(const Arith& q);
QString symbolOf(Op op);  // + − × ÷
// The question as the child's learning record keeps it ("7+5", "12-5", "3×4", "12÷2"), and back
// (nothing for a key that is not one).
QString itemKey(const Arith& q);
std::optional<Arith> arithFromKey(const QString& key);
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
    // The largest operand, 0 for `max`: within a hundred the operands stay two-digit, so that no
    // hundred has to lend; 20以内进位加法 adds two one-digit numbers, as schools teach it (9 + 4).
    int maxOperand = 0;
    int minAnswer = 0;  // 20以内进位加法: sums 11 to 18
};

const std::vector<ArithLevel>& basicLevels();     // 初级算数: within 10, then 20
const std::vector<ArithLevel>& advancedLevels();  // 高级算数: within 100, × and ÷ from the table

// True when `q` is a question of `level` (operands, answer, regroup rule).
bool fits(const Arith& q, const ArithLevel& level);

// A new question of `level`, never equal to `previous`.
Arith generate(const ArithLevel& level, std::mt19937& rng, const Arith* previous);
// A new question of `level`, none of `asked` (the round so far) where the level has another one left;
// never the last of `asked`.
Arith generate(const ArithLevel& level, std::mt19937& rng, const std::vector<Arith>& asked);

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

// What is said after a wrong answer, from the rules that made the question, to help with this very
// question: making ten for a sum within 20 that carries (7 + 5: 七再添三就凑成十…), breaking the ten
// for a difference within 20 that borrows (12 − 5: 先用十减五…), else how to count the pictures of +
// and −, the rows of × and ÷.
Words hintFor(const Arith& q);
// In the chant quizzes: the rhyme's line begun (3 × 7: 想一想口诀：三七，后面是多少？); a sum as hintFor.
Words chantHint(const Arith& q);

// Words for one step of column arithmetic: "个位：八加七，写几？".
Words columnStepWords(const Arith& q, const ColumnStep& step);

}  // namespace sxxxs
