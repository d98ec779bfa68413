// SPDX-License-Identifier: GPL-3.0-or-later
#include "arith.h"

#include "chants.h"

#include <QStringList>
#include <algorithm>

namespace sxxxs {

namespace {

Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

Words placeName(int place) {
    if (place == 0) return w("个位：", "gè wèi");
    if (place == 1) return w("十位：", "shí wèi");
    return w("百位：", "bǎi wèi");
}

int uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

// The larger operand of an addition or subtraction must reach this, so that "within 20" is not the
// same as "within 10" again. Carrying and borrowing within 20 are judged by their own rule instead
// (schoolTwenty).
int bigOperandMin(const ArithLevel& level, bool regrouping) {
    if (level.max == 20 && !regrouping) return 10;
    if (level.max == 100) return 10;
    return 0;
}

// Within 20, carrying and borrowing mean what the first school year teaches, in every level that
// asks them: two one-digit numbers making 11 to 18 (9 + 4, never 15 + 5 nor 5 + 5), and a number from
// 11 to 18 less a one-digit number (12 − 5, never 20 − 3 nor 20 − 11).
bool schoolTwenty(const Arith& q) {
    if (q.op == Op::Add) return q.a <= 9 && q.b <= 9 && q.a + q.b >= 11;
    return q.a >= 11 && q.a <= 18 && q.b <= 9;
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
    if (q.op != Op::Add && q.op != Op::Sub) return false;
    // The first place that carries or borrows decides, so no carry needs to be followed further.
    for (int a = q.a, b = q.b; a > 0 || b > 0; a /= 10, b /= 10) {
        if (q.op == Op::Add ? a % 10 + b % 10 >= 10 : a % 10 < b % 10) return true;
    }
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

QString itemKey(const Arith& q) {
    const QString op = q.op == Op::Sub ? QStringLiteral("-") : symbolOf(q.op);
    return QString::number(q.a) + op + QString::number(q.b);
}

std::optional<Arith> arithFromKey(const QString& key) {
    for (Op op : {Op::Add, Op::Sub, Op::Mul, Op::Div}) {
        const QString symbol = op == Op::Sub ? QStringLiteral("-") : symbolOf(op);
        const QStringList parts = key.split(symbol);
        if (parts.size() != 2) continue;
        bool okA = false, okB = false;
        const int a = parts[0].toInt(&okA), b = parts[1].toInt(&okB);
        // Only plain digits: "+5" or " 5" would read as a number too.
        const auto digits = [](const QString& t) {
            return !t.isEmpty() && t.size() <= 4 &&
                   std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
        };
        if (okA && okB && digits(parts[0]) && digits(parts[1])) return Arith{a, b, op};
    }
    return std::nullopt;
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
        {"20以内进位加法", "èr shí yǐ nèi jìn wèi jiā fǎ", {Op::Add}, 20, 1, Regroup::Always, false, 9, 11},
        {"20以内不退位减法", "èr shí yǐ nèi bú tuì wèi jiǎn fǎ", {Op::Sub}, 20, 1, Regroup::Never, false},
        {"20以内退位减法", "èr shí yǐ nèi tuì wèi jiǎn fǎ", {Op::Sub}, 20, 1, Regroup::Always, false},
        {"20以内加减", "èr shí yǐ nèi jiā jiǎn", {Op::Add, Op::Sub}, 20, 1, Regroup::Either, false},
    };
    return levels;
}

const std::vector<ArithLevel>& advancedLevels() {
    static const std::vector<ArithLevel> levels = {
        {"不进位加法", "bú jìn wèi jiā fǎ", {Op::Add}, 100, 1, Regroup::Never, true, 99},
        {"不退位减法", "bú tuì wèi jiǎn fǎ", {Op::Sub}, 100, 1, Regroup::Never, true, 99},
        {"进位加法", "jìn wèi jiā fǎ", {Op::Add}, 100, 1, Regroup::Always, true, 99},
        {"退位减法", "tuì wèi jiǎn fǎ", {Op::Sub}, 100, 1, Regroup::Always, true, 99},
        {"100以内加减", "yì bǎi yǐ nèi jiā jiǎn", {Op::Add, Op::Sub}, 100, 1, Regroup::Either, true, 99},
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
    const int maxOperand = level.maxOperand ? level.maxOperand : level.max;
    if (q.a > maxOperand || q.b > maxOperand || answer < level.minAnswer || answer < 0 || answer > level.max)
        return false;
    const bool regrouping = regroups(q);
    if (std::max(q.a, q.b) < bigOperandMin(level, regrouping)) return false;
    if (level.regroup == Regroup::Never && regrouping) return false;
    if (level.regroup == Regroup::Always && !regrouping) return false;
    if (level.max == 20 && regrouping && !schoolTwenty(q)) return false;
    return true;
}

Arith generate(const ArithLevel& level, std::mt19937& rng, const Arith* previous) {
    std::vector<Arith> asked;
    if (previous) asked.push_back(*previous);
    return generate(level, rng, asked);
}

Arith generate(const ArithLevel& level, std::mt19937& rng, const std::vector<Arith>& asked) {
    const int maxOperand = level.maxOperand ? level.maxOperand : level.max;
    // Every level has far more questions than a round; the bounds only keep a tiny level from looping
    // for ever once the round has used it up: then only the question just asked is avoided, and where
    // the level has no other question at all, that one is asked again.
    constexpr int kTriesBeforeRepeating = 20000, kTriesBeforeAgain = 40000;
    for (int tries = 0;; ++tries) {
        Arith q;
        q.op = level.ops[uniform(rng, 0, static_cast<int>(level.ops.size()) - 1)];
        if (q.op == Op::Mul) {
            q.a = uniform(rng, 1, 9);
            q.b = uniform(rng, 1, 9);
        } else if (q.op == Op::Div) {
            q.b = uniform(rng, 1, 9);
            q.a = q.b * uniform(rng, 1, 9);
        } else {
            q.a = uniform(rng, level.minOperand, maxOperand);
            q.b = uniform(rng, level.minOperand, maxOperand);
        }
        if (!fits(q, level)) continue;
        if (tries < kTriesBeforeAgain && !asked.empty() && q == asked.back()) continue;
        if (tries < kTriesBeforeRepeating && std::find(asked.begin(), asked.end(), q) != asked.end())
            continue;
        return q;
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

Words columnStepWords(const Arith& q, const ColumnStep& s) {
    Words out = placeName(s.place);
    const bool hasBottom = s.place < static_cast<int>(QString::number(q.b).size());
    if (q.op == Op::Add) {
        if (!hasBottom && s.top == 0 && s.carryIn)
            return out + w("只有进上来的一，写几？", "zhǐ yǒu jìn shàng lái de yī xiě jǐ");
        if (hasBottom)
            out += number(s.top) + w("加", "jiā") + number(s.bottom);
        else
            out += number(s.top);
        if (s.carryIn) out += w("，再加进上来的一", "zài jiā jìn shàng lái de yī");
        return out + w("，写几？", "xiě jǐ");
    }
    if (s.borrowed) {
        out +=
            number(s.top + 1) + w("被借走一，还剩", "bèi jiè zǒu yī hái shèng") + number(s.top) + w("，", "");
    }
    if (s.lends) {
        out += number(s.top) + w("减", "jiǎn") + number(s.bottom) +
               w("不够减，向前一位借一，", "bú gòu jiǎn xiàng qián yí wèi jiè yī") + number(s.top + 10) +
               w("减", "jiǎn") + number(s.bottom);
    } else if (hasBottom) {
        out += number(s.top) + w("减", "jiǎn") + number(s.bottom);
    } else {
        out += number(s.top);
    }
    return out + w("，写几？", "xiě jǐ");
}

Words hintFor(const Arith& q) {
    const QString ge = QString::fromUtf8("个"), gePinyin = QString::fromUtf8("gè");
    const QString hang = QString::fromUtf8("行"), hangPinyin = QString::fromUtf8("háng");
    const Words head =
        number(q.a) + (q.op == Op::Add ? w("加", "jiā") : w("减", "jiǎn")) + number(q.b) + w("：", "");
    switch (q.op) {
        case Op::Add: {
            // Carrying within 20 is taught by making ten (凑十): the larger number takes what it
            // lacks from the smaller one.
            if (q.a <= 9 && q.b <= 9 && q.a + q.b > 10) {
                const int big = std::max(q.a, q.b), small = std::min(q.a, q.b), need = 10 - big;
                return head + number(big) + w("再添", "zài tiān") + number(need) +
                       w("就凑成十，把", "jiù còu chéng shí bǎ") + number(small) + w("分成", "fēn chéng") +
                       number(need) + w("和", "hé") + number(small - need) + w("，十加", "shí jiā") +
                       number(small - need) + w("等于几？", "děng yú jǐ");
            }
            return w("先数一数左边的", "xiān shǔ yi shǔ zuǒ biān de") + counted(q.a, ge, gePinyin) +
                   w("，再接着数右边的，一共有几个？", "zài jiē zhe shǔ yòu biān de yí gòng yǒu jǐ gè");
        }
        case Op::Sub:
            // Borrowing within 20 is taught by breaking the ten (破十): ten less the small number,
            // then the ones that were left over.
            if (q.a >= 11 && q.a <= 19 && q.b <= 9 && q.a % 10 < q.b) {
                return head + w("先用十减", "xiān yòng shí jiǎn") + number(q.b) + w("，得", "dé") +
                       number(10 - q.b) + w("，再加上", "zài jiā shàng") + number(q.a - 10) +
                       w("，等于几？", "děng yú jǐ");
            }
            return w("一共有", "yí gòng yǒu") + counted(q.a, ge, gePinyin) + w("，划掉了", "huà diào le") +
                   counted(q.b, ge, gePinyin) +
                   w("，数一数没有划掉的，还剩几个？", "shǔ yi shǔ méi yǒu huà diào de hái shèng jǐ gè");
        case Op::Mul:
            return w("有", "yǒu") + counted(q.b, hang, hangPinyin) + w("，每行", "měi háng") +
                   counted(q.a, ge, gePinyin) +
                   w("，一行一行地数，一共有几个？", "yì háng yì háng de shǔ yí gòng yǒu jǐ gè");
        case Op::Div:
            return counted(q.a, ge, gePinyin) + w("平均分成", "píng jūn fēn chéng") +
                   counted(q.b, hang, hangPinyin) + w("，数一数一行有几个？", "shǔ yi shǔ yì háng yǒu jǐ gè");
    }
    return {};
}

Words chantHint(const Arith& q) {
    if (q.op != Op::Mul) return hintFor(q);
    // The line's first two numbers, smaller first, as the rhyme says them: 三七 for 7 × 3.
    const Words line = multiplicationLine(q.a, q.b);
    const QStringList pinyin = line.pinyin.split(' ');
    return w("想一想口诀：", "xiǎng yi xiǎng kǒu jué") +
           Words{line.hanzi.left(2), pinyin.mid(0, 2).join(' ')} +
           w("，后面是多少？", "hòu miàn shì duō shao");
}

}  // namespace sxxxs
