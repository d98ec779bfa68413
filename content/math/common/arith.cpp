// SPDX-License-Identifier: GPL-3.0-or-later
#include "arith.h"

#include <algorithm>

namespace sxxxs {

namespace {

Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

int uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// The larger operand of an addition or subtraction must reach this, so that "within 20" is not the
// same as "within 10" again.
int bigOperandMin(const ArithLevel& level) {
    if (level.max == 20 && level.regroup != Regroup::Always) return 10;
    if (level.max == 100) return 10;
    return 0;
}

}  // namespace

int answerOf(const Arith& q) {
    switch (q.op) {
        case Op::Add:
            return q.a + q.b;
        case Op::Sub:
            return q.a - q.b;
        case Op::Mul:
            return q.a * q.b;
        case Op::Div:
            return q.b == 0 ? 0 : q.a / q.b;
    }
    return 0;
}

bool regroups(const Arith& q) {
    if (q.op == Op::Add) return q.a % 10 + q.b % 10 >= 10;
    if (q.op == Op::Sub) return q.a % 10 < q.b % 10;
    return false;
}

QString symbolOf(Op op) {
    switch (op) {
        case Op::Add:
            return QStringLiteral("+");
        case Op::Sub:
            return QStringLiteral("−");
        case Op::Mul:
            return QStringLiteral("×");
        case Op::Div:
            return QStringLiteral("÷");
    }
    return {};
}

QString shown(const Arith& q) { return QStringLiteral("%1 %2 %3 = ?").arg(q.a).arg(symbolOf(q.op)).arg(q.b); }

Words spoken(const Arith& q) {
    Words out = number(q.a);
    switch (q.op) {
        case Op::Add:
            out += w("加", "jiā");
            break;
        case Op::Sub:
            out += w("减", "jiǎn");
            break;
        case Op::Mul:
            out += w("乘", "chéng");
            break;
        case Op::Div:
            out += w("除以", "chú yǐ");
            break;
    }
    return out + number(q.b) + w("等于几？", "děng yú jǐ");
}

const std::vector<ArithLevel>& basicLevels() {
    static const std::vector<ArithLevel> levels = {
        {"10以内加法", "shí yǐ nèi jiā fǎ", {Op::Add}, 10, 1, Regroup::Either, false},
        {"10以内减法", "shí yǐ nèi jiǎn fǎ", {Op::Sub}, 10, 1, Regroup::Either, false},
        {"10以内加减", "shí yǐ nèi jiā jiǎn", {Op::Add, Op::Sub}, 10, 0, Regroup::Either, false},
        {"20以内不进位加法", "èr shí yǐ nèi bú jìn wèi jiā fǎ", {Op::Add}, 20, 1, Regroup::Never, false},
        {"20以内进位加法", "èr shí yǐ nèi jìn wèi jiā fǎ", {Op::Add}, 20, 1, Regroup::Always, false},
        {"20以内不退位减法", "èr shí yǐ nèi bú tuì wèi jiǎn fǎ", {Op::Sub}, 20, 1, Regroup::Never, false},
        {"20以内退位减法", "èr shí yǐ nèi tuì wèi jiǎn fǎ", {Op::Sub}, 20, 1, Regroup::Always, false},
        {"20以内加减", "èr shí yǐ nèi jiā jiǎn", {Op::Add, Op::Sub}, 20, 1, Regroup::Either, false},
    };
    return levels;
}

const std::vector<ArithLevel>& advancedLevels() {
    static const std::vector<ArithLevel> levels = {
        {"不进位加法", "bú jìn wèi jiā fǎ", {Op::Add}, 100, 1, Regroup::Never, true},
        {"不退位减法", "bú tuì wèi jiǎn fǎ", {Op::Sub}, 100, 1, Regroup::Never, true},
        {"进位加法", "jìn wèi jiā fǎ", {Op::Add}, 100, 1, Regroup::Always, true},
        {"退位减法", "tuì wèi jiǎn fǎ", {Op::Sub}, 100, 1, Regroup::Always, true},
        {"100以内加减", "yì bǎi yǐ nèi jiā jiǎn", {Op::Add, Op::Sub}, 100, 1, Regroup::Either, true},
        {"表内乘法", "biǎo nèi chéng fǎ", {Op::Mul}, 81, 1, Regroup::Either, false},
        {"表内除法", "biǎo nèi chú fǎ", {Op::Div}, 81, 1, Regroup::Either, false},
    };
    return levels;
}

bool fits(const Arith& q, const ArithLevel& level) {
    if (std::find(level.ops.begin(), level.ops.end(), q.op) == level.ops.end()) return false;
    if (q.op == Op::Mul) return q.a >= 1 && q.a <= 9 && q.b >= 1 && q.b <= 9;
    if (q.op == Op::Div) return q.b >= 1 && q.b <= 9 && q.a % q.b == 0 && q.a / q.b >= 1 && q.a / q.b <= 9;
    const int answer = answerOf(q);
    if (q.a < level.minOperand || q.b < level.minOperand) return false;
    if (q.a > level.max || q.b > level.max || answer < 0 || answer > level.max) return false;
    if (std::max(q.a, q.b) < bigOperandMin(level)) return false;
    if (level.regroup == Regroup::Never && regroups(q)) return false;
    if (level.regroup == Regroup::Always && !regroups(q)) return false;
    return true;
}

Arith generate(const ArithLevel& level, std::mt19937& rng, const Arith* previous) {
    for (;;) {
        Arith q;
        q.op = level.ops[uniform(rng, 0, static_cast<int>(level.ops.size()) - 1)];
        if (q.op == Op::Mul) {
            q.a = uniform(rng, 1, 9);
            q.b = uniform(rng, 1, 9);
        } else if (q.op == Op::Div) {
            q.b = uniform(rng, 1, 9);
            q.a = q.b * uniform(rng, 1, 9);
        } else {
            q.a = uniform(rng, level.minOperand, level.max);
            q.b = uniform(rng, level.minOperand, level.max);
        }
        if (fits(q, level) && !(previous && q == *previous)) return q;
    }
}

std::vector<ColumnStep> columnSteps(const Arith& q) {
    std::vector<ColumnStep> steps;
    if (q.op != Op::Add && q.op != Op::Sub) return steps;
    int a = q.a, b = q.b, carry = 0;
    bool borrowedHere = false;
    for (int place = 0; a > 0 || b > 0 || carry > 0 || place == 0; ++place) {
        ColumnStep s{};
        s.place = place;
        s.bottom = b % 10;
        if (q.op == Op::Add) {
            s.top = a % 10;
            s.carryIn = carry;
            const int sum = s.top + s.bottom + carry;
            s.digit = sum % 10;
            carry = sum / 10;
        } else {
            s.borrowed = borrowedHere;
            s.top = a % 10 - (borrowedHere ? 1 : 0);
            s.lends = s.top < s.bottom;
            s.digit = s.top + (s.lends ? 10 : 0) - s.bottom;
            borrowedHere = s.lends;
        }
        steps.push_back(s);
        a /= 10;
        b /= 10;
    }
    // A zero in front of the answer is not written (45 − 41 = 4): drop such places.
    const int answer = answerOf(q);
    const int digits = answer == 0 ? 1 : static_cast<int>(QString::number(answer).size());
    while (static_cast<int>(steps.size()) > digits) steps.pop_back();
    return steps;
}

}  // namespace sxxxs
