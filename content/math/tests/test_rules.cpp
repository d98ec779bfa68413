// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of 数学学习 without any window: numbers in words, the two chants, and every question
// generator over many seeds.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineF>
#include <QRegularExpression>
#include <set>

#include "arith.h"
#include "chants.h"
#include "cnum.h"
#include "digits.h"
#include "games.h"
#include "problems.h"

using namespace sxxxs;

namespace {

struct NumberCase {
    int value;
    Counting counting;
    const char* hanzi;
    const char* pinyin;
};

TEST(Numbers, ReadAsTeachersDo) {
    const NumberCase cases[] = {
        {0, Counting::Plain, "零", "líng"},
        {2, Counting::Plain, "二", "èr"},
        {2, Counting::BeforeMeasure, "两", "liǎng"},
        {7, Counting::Plain, "七", "qī"},
        {10, Counting::Plain, "十", "shí"},
        {11, Counting::Plain, "十一", "shí yī"},
        {12, Counting::BeforeMeasure, "十二", "shí èr"},
        {20, Counting::Plain, "二十", "èr shí"},
        {22, Counting::BeforeMeasure, "二十二", "èr shí èr"},
        {69, Counting::Plain, "六十九", "liù shí jiǔ"},
        {100, Counting::Plain, "一百", "yì bǎi"},
        {105, Counting::Plain, "一百零五", "yì bǎi líng wǔ"},
        {110, Counting::Plain, "一百一十", "yì bǎi yī shí"},
        {119, Counting::Plain, "一百一十九", "yì bǎi yī shí jiǔ"},
        {200, Counting::Plain, "二百", "èr bǎi"},
        {200, Counting::BeforeMeasure, "两百", "liǎng bǎi"},
        {222, Counting::BeforeMeasure, "两百二十二", "liǎng bǎi èr shí èr"},
        {1005, Counting::Plain, "一千零五", "yì qiān líng wǔ"},
        {1050, Counting::Plain, "一千零五十", "yì qiān líng wǔ shí"},
        {2306, Counting::Plain, "二千三百零六", "èr qiān sān bǎi líng liù"},
    };
    for (const NumberCase& c : cases) {
        const Words w = number(c.value, c.counting);
        EXPECT_EQ(w.hanzi, QString::fromUtf8(c.hanzi)) << c.value;
        EXPECT_EQ(w.pinyin, QString::fromUtf8(c.pinyin)) << c.value;
    }
}

TEST(Numbers, MeasureWordsTimesAndMoney) {
    struct Case {
        Words got;
        const char* hanzi;
        const char* pinyin;
    };
    const Case cases[] = {
        {counted(2, "只", "zhī"), "两只", "liǎng zhī"},
        {counted(1, "只", "zhī"), "一只", "yì zhī"},
        {counted(1, "个", "gè"), "一个", "yí gè"},
        {counted(11, "只", "zhī"), "十一只", "shí yī zhī"},
        {counted(22, "只", "zhī"), "二十二只", "èr shí èr zhī"},
        {clockTime(3, 0), "三点", "sān diǎn"},
        {clockTime(3, 30), "三点半", "sān diǎn bàn"},
        {clockTime(2, 15), "两点一刻", "liǎng diǎn yí kè"},
        {clockTime(2, 45), "两点三刻", "liǎng diǎn sān kè"},
        {clockTime(1, 0), "一点", "yī diǎn"},
        {clockTime(12, 30), "十二点半", "shí èr diǎn bàn"},
        {clockTime(3, 5), "三点零五分", "sān diǎn líng wǔ fēn"},
        {money(5), "五角", "wǔ jiǎo"},
        {money(2), "两角", "liǎng jiǎo"},
        {money(10), "一元", "yì yuán"},
        {money(20), "两元", "liǎng yuán"},
        {money(15), "一元五角", "yì yuán wǔ jiǎo"},
        {money(12), "一元二角", "yì yuán èr jiǎo"},
        {money(121), "十二元一角", "shí èr yuán yì jiǎo"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.hanzi, QString::fromUtf8(c.hanzi));
        EXPECT_EQ(c.got.pinyin, QString::fromUtf8(c.pinyin)) << c.hanzi;
    }
}

// The nine-nine table as it is printed in school books, row by row.
const char* const kNineNine[] = {
    "一一得一",   "一二得二",   "二二得四",   "一三得三",   "二三得六",   "三三得九",   "一四得四",
    "二四得八",   "三四十二",   "四四十六",   "一五得五",   "二五一十",   "三五十五",   "四五二十",
    "五五二十五", "一六得六",   "二六十二",   "三六十八",   "四六二十四", "五六三十",   "六六三十六",
    "一七得七",   "二七十四",   "三七二十一", "四七二十八", "五七三十五", "六七四十二", "七七四十九",
    "一八得八",   "二八十六",   "三八二十四", "四八三十二", "五八四十",   "六八四十八", "七八五十六",
    "八八六十四", "一九得九",   "二九十八",   "三九二十七", "四九三十六", "五九四十五", "六九五十四",
    "七九六十三", "八九七十二", "九九八十一",
};

const char* const kAdditionRhyme[] = {
    "一加一得二", "一加二得三", "一加三得四", "二加二得四", "一加四得五", "二加三得五", "一加五得六",
    "二加四得六", "三加三得六", "一加六得七", "二加五得七", "三加四得七", "一加七得八", "二加六得八",
    "三加五得八", "四加四得八", "一加八得九", "二加七得九", "三加六得九", "四加五得九", "一加九得十",
    "二加八得十", "三加七得十", "四加六得十", "五加五得十",
};

TEST(Chants, NineNineTableAsTaught) {
    const auto& lines = multiplicationChant();
    ASSERT_EQ(lines.size(), std::size(kNineNine));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].words.hanzi, QString::fromUtf8(kNineNine[i])) << i;
        EXPECT_EQ(lines[i].words.pinyin.split(' ').size(), lines[i].words.hanzi.size()) << kNineNine[i];
        EXPECT_EQ(lines[i].row, lines[i].b - 1);
        EXPECT_LE(lines[i].a, lines[i].b);
    }
    EXPECT_EQ(lines[11].words.pinyin, QString::fromUtf8("èr wǔ yī shí"));
    EXPECT_EQ(lines[5].words.pinyin, QString::fromUtf8("sān sān dé jiǔ"));
    EXPECT_EQ(lines[44].words.pinyin, QString::fromUtf8("jiǔ jiǔ bā shí yī"));
    EXPECT_EQ(multiplicationLine(7, 3).hanzi, QString::fromUtf8("三七二十一"));
}

TEST(Chants, AdditionRhymeAsTaught) {
    const auto& lines = additionChant();
    ASSERT_EQ(lines.size(), std::size(kAdditionRhyme));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].words.hanzi, QString::fromUtf8(kAdditionRhyme[i])) << i;
        EXPECT_EQ(lines[i].words.pinyin.split(' ').size(), lines[i].words.hanzi.size()) << kAdditionRhyme[i];
    }
    EXPECT_EQ(lines.back().words.pinyin, QString::fromUtf8("wǔ jiā wǔ dé shí"));
}

// The answer of "a op b = ?" evaluated from the text shown to the child, not through answerOf.
int evaluateShown(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^(\\d+) (.) (\\d+) = \\?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return -99999;
    const int a = m.captured(1).toInt(), b = m.captured(3).toInt();
    const QString op = m.captured(2);
    if (op == "+") return a + b;
    if (op == QString::fromUtf8("−")) return a - b;
    if (op == QString::fromUtf8("×")) return a * b;
    if (op == QString::fromUtf8("÷")) return b != 0 && a % b == 0 ? a / b : -99999;
    return -99999;
}

struct ArithExpectation {
    int level;  // index into the table
    bool advanced;
    std::set<Op> ops;
    int max;           // nothing answered above this
    int maxOperand;    // no operand above this
    int carry;         // -1 never, 1 always, 0 free
    int largeOperand;  // the larger operand of + and − is at least this
    int minAnswer;     // no answer below this
};

// Carrying or borrowing, judged here place by place from the digits, not through regroups().
bool carriesOrBorrows(const Arith& q) {
    for (int a = q.a, b = q.b, p = 0; p < 4; ++p, a /= 10, b /= 10) {
        if (q.op == Op::Add && a % 10 + b % 10 >= 10) return true;
        if (q.op == Op::Sub && a % 10 < b % 10) return true;
    }
    return false;
}

// Every character of what is read aloud has its syllable of pinyin, and nothing is left that the
// voice would skip or spell out (digits, a minus sign, Latin letters).
::testing::AssertionResult speakable(const Words& words) {
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    static const QRegularExpression syllable(QStringLiteral("^[a-zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü]+$"));
    static const QRegularExpression other(QStringLiteral("[0-9A-Za-z\\-−]"));
    // 。 and 、 belong to the Han script's extensions as well: they are punctuation, not read.
    QString text = words.hanzi;
    text.remove(QString::fromUtf8("。")).remove(QString::fromUtf8("、"));
    const int chars = static_cast<int>(text.count(han));
    const QStringList syllables = words.pinyin.split(' ', Qt::SkipEmptyParts);
    if (words.hanzi.contains(other))
        return ::testing::AssertionFailure() << "unspeakable in " << words.hanzi.toStdString();
    if (chars != syllables.size())
        return ::testing::AssertionFailure()
               << chars << " characters, " << syllables.size() << " syllables: " << words.hanzi.toStdString()
               << " / " << words.pinyin.toStdString();
    for (const QString& s : syllables)
        if (!syllable.match(s).hasMatch())
            return ::testing::AssertionFailure() << "not a syllable: " << s.toStdString();
    return ::testing::AssertionSuccess();
}

TEST(Generators, ArithmeticLevelsOverManySeeds) {
    const ArithExpectation table[] = {
        {0, false, {Op::Add}, 10, 10, 0, 0, 0},
        {1, false, {Op::Sub}, 10, 10, 0, 0, 0},
        {2, false, {Op::Add, Op::Sub}, 10, 10, 0, 0, 0},
        {3, false, {Op::Add}, 20, 20, -1, 10, 0},
        {4, false, {Op::Add}, 18, 9, 1, 0, 11},  // as schools mean it: 9 + 2 … 9 + 9
        {5, false, {Op::Sub}, 20, 20, -1, 10, 0},
        {6, false, {Op::Sub}, 9, 18, 1, 0, 2},  // as schools mean it: 11 − 2 … 18 − 9
        {7, false, {Op::Add, Op::Sub}, 20, 20, 0, 0, 0},
        {0, true, {Op::Add}, 99, 99, -1, 10, 0},
        {1, true, {Op::Sub}, 99, 99, -1, 10, 0},
        {2, true, {Op::Add}, 100, 99, 1, 10, 0},
        {3, true, {Op::Sub}, 99, 99, 1, 10, 0},
        {4, true, {Op::Add, Op::Sub}, 100, 99, 0, 10, 0},
        {5, true, {Op::Mul}, 81, 9, 0, 0, 1},
        {6, true, {Op::Div}, 81, 81, 0, 0, 1},
    };
    constexpr int kRounds = 2000, kRound = 10;  // 20,000 questions a level
    for (const ArithExpectation& e : table) {
        const ArithLevel& level = (e.advanced ? advancedLevels() : basicLevels()).at(e.level);
        SCOPED_TRACE(level.name);
        std::set<Op> seenOps;
        std::set<bool> seenCarry;
        std::mt19937 rng(1000u + static_cast<unsigned>(e.level) + (e.advanced ? 100u : 0u));
        Arith last{};
        for (int r = 0; r < kRounds; ++r) {
            std::vector<Arith> asked;
            if (r) asked.push_back(last);  // the question just before, from the round before
            for (int i = 0; i < kRound; ++i) {
                const Arith q = generate(level, rng, asked);
                const QString text = shown(q);
                SCOPED_TRACE(text.toStdString());
                const int answer = evaluateShown(text);
                ASSERT_EQ(answerOf(q), answer);
                ASSERT_TRUE(e.ops.count(q.op));
                ASSERT_GE(answer, e.minAnswer);
                ASSERT_GE(answer, 0);
                ASSERT_LE(answer, e.max);
                ASSERT_LE(std::max(q.a, q.b), e.maxOperand);
                if (q.op == Op::Mul || q.op == Op::Div) {
                    ASSERT_TRUE(q.b >= 1 && q.b <= 9);
                    ASSERT_TRUE(q.op == Op::Mul ? q.a >= 1 && q.a <= 9 : answer >= 1 && answer <= 9);
                } else {
                    ASSERT_GE(std::max(q.a, q.b), e.largeOperand);
                    ASSERT_GE(std::min(q.a, q.b), 0);
                    const bool carry = carriesOrBorrows(q);
                    ASSERT_EQ(regroups(q), carry);
                    if (e.carry == -1) {
                        ASSERT_FALSE(carry);
                    }
                    if (e.carry == 1) {
                        ASSERT_TRUE(carry);
                    }
                    seenCarry.insert(carry);
                    if (level.max == 20) {
                        // Within 20: carrying adds two one-digit numbers to 11–18, borrowing takes a
                        // one-digit number from 11–18; the rest has a number of at least 10 in it.
                        if (carry && q.op == Op::Add) {
                            ASSERT_TRUE(q.a <= 9 && q.b <= 9 && answer >= 11 && answer <= 18);
                        } else if (carry) {
                            ASSERT_TRUE(q.a >= 11 && q.a <= 18 && q.b >= 2 && q.b <= 9);
                        } else {
                            ASSERT_GE(std::max(q.a, q.b), 10);
                        }
                    }
                }
                ASSERT_TRUE(std::find(asked.begin() + (r ? 1 : 0), asked.end(), q) == asked.end())
                    << "asked twice in one round";
                if (!asked.empty()) {
                    ASSERT_FALSE(q == asked.back()) << "asked twice in a row";
                }
                ASSERT_TRUE(speakable(spoken(q)));
                ASSERT_TRUE(speakable(hintFor(q)));
                if (level.column) {
                    for (const ColumnStep& step : columnSteps(q)) {
                        ASSERT_GE(step.top, 0);
                        ASSERT_TRUE(speakable(columnStepWords(q, step))) << "place " << step.place;
                    }
                }
                seenOps.insert(q.op);
                asked.push_back(q);
                last = q;
            }
        }
        EXPECT_EQ(seenOps, e.ops) << "every operation of the level is asked";
        if (e.carry == 0 && e.max >= 20 && !e.ops.count(Op::Mul) && !e.ops.count(Op::Div)) {
            EXPECT_EQ(seenCarry.size(), 2u) << "a free level asks both kinds";
        }
    }
}

// The questions the review found wrong, each judged in every place.
TEST(Generators, CarryAndBorrowInEveryPlace) {
    struct Case {
        Arith q;
        bool regroups;
    };
    const Case cases[] = {
        {{50, 50, Op::Add}, true},  {{100, 20, Op::Sub}, true}, {{100, 37, Op::Sub}, true},
        {{38, 47, Op::Add}, true},  {{23, 45, Op::Add}, false}, {{52, 27, Op::Sub}, true},
        {{45, 41, Op::Sub}, false}, {{61, 39, Op::Sub}, true},  {{5, 5, Op::Add}, true},
        {{91, 20, Op::Add}, true},  {{8, 3, Op::Mul}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(regroups(c.q), c.regroups) << shown(c.q).toStdString();
    // Hundreds are kept out of every level within a hundred: no hundred has to lend.
    for (const ArithLevel& level : advancedLevels()) {
        EXPECT_FALSE(fits({100, 37, Op::Sub}, level)) << level.name;
        EXPECT_FALSE(fits({100, 20, Op::Sub}, level)) << level.name;
    }
    EXPECT_FALSE(fits({50, 50, Op::Add}, advancedLevels()[0]));
    EXPECT_TRUE(fits({50, 50, Op::Add}, advancedLevels()[2]));
    // 20以内进位加法: two one-digit numbers making 11 to 18, not 10 + 9 nor 5 + 5.
    const ArithLevel& carry20 = basicLevels()[4];
    EXPECT_TRUE(fits({9, 4, Op::Add}, carry20));
    EXPECT_FALSE(fits({5, 5, Op::Add}, carry20));
    EXPECT_FALSE(fits({15, 5, Op::Add}, carry20));
    // 20以内退位减法 and the mixed level: a number from 11 to 18 less a one-digit number.
    for (const ArithLevel* level : {&basicLevels()[6], &basicLevels()[7]}) {
        SCOPED_TRACE(level->name);
        EXPECT_TRUE(fits({12, 5, Op::Sub}, *level));
        EXPECT_TRUE(fits({18, 9, Op::Sub}, *level));
        EXPECT_FALSE(fits({20, 3, Op::Sub}, *level));
        EXPECT_FALSE(fits({20, 11, Op::Sub}, *level));
        EXPECT_FALSE(fits({10, 3, Op::Sub}, *level));
        EXPECT_FALSE(fits({15, 5, Op::Add}, *level));
    }
    EXPECT_TRUE(fits({9, 4, Op::Add}, basicLevels()[7]));
    EXPECT_TRUE(fits({12, 5, Op::Add}, basicLevels()[7]));
    // A small level used up by its round asks again rather than hang, but never the same twice in a row.
    const ArithLevel tiny{"", "", {Op::Add}, 2, 1, Regroup::Either, false};
    std::mt19937 rng(7);
    std::vector<Arith> asked = {{1, 1, Op::Add}};
    EXPECT_EQ(generate(tiny, rng, asked), (Arith{1, 1, Op::Add}));
}

TEST(Generators, HintsForThisVeryQuestion) {
    const std::pair<Arith, const char*> cases[] = {
        {{3, 4, Op::Add}, "先数一数左边的三个，再接着数右边的，一共有几个？"},
        {{7, 5, Op::Add}, "七加五：七再添三就凑成十，把五分成三和二，十加二等于几？"},
        {{4, 9, Op::Add}, "四加九：九再添一就凑成十，把四分成一和三，十加三等于几？"},
        {{9, 2, Op::Sub}, "一共有九个，划掉了两个，数一数没有划掉的，还剩几个？"},
        {{12, 5, Op::Sub}, "十二减五：先用十减五，得五，再加上二，等于几？"},
        {{17, 9, Op::Sub}, "十七减九：先用十减九，得一，再加上七，等于几？"},
        {{15, 3, Op::Sub}, "一共有十五个，划掉了三个，数一数没有划掉的，还剩几个？"},
        {{4, 3, Op::Mul}, "有三行，每行四个，一行一行地数，一共有几个？"},
        {{12, 2, Op::Div}, "十二个平均分成两行，数一数一行有几个？"},
    };
    for (const auto& [q, text] : cases) {
        EXPECT_EQ(hintFor(q).hanzi, QString::fromUtf8(text));
        EXPECT_TRUE(speakable(hintFor(q)));
    }
    EXPECT_EQ(hintFor({4, 3, Op::Mul}).pinyin,
              QString::fromUtf8("yǒu sān háng měi háng sì gè yì háng yì háng de shǔ yí gòng yǒu jǐ gè"));
    EXPECT_EQ(hintFor({7, 5, Op::Add}).pinyin,
              QString::fromUtf8("qī jiā wǔ qī zài tiān sān jiù còu chéng shí bǎ wǔ fēn chéng sān hé èr shí "
                                "jiā èr děng yú jǐ"));
    // The chant quiz begins the rhyme's line, smaller number first, whichever order is asked.
    EXPECT_EQ(chantHint({7, 3, Op::Mul}).hanzi, QString::fromUtf8("想一想口诀：三七，后面是多少？"));
    EXPECT_EQ(chantHint({3, 7, Op::Mul}).hanzi, QString::fromUtf8("想一想口诀：三七，后面是多少？"));
    EXPECT_EQ(chantHint({2, 3, Op::Add}).hanzi, hintFor({2, 3, Op::Add}).hanzi);
}

TEST(Generators, HintsOfTheOtherKinds) {
    struct Case {
        Words got;
        const char* hanzi;
    };
    const Case cases[] = {
        {senseHint({SenseKind::CompareNumbers, {7, 9}}),
         "从零开始数，先数到的小，后数到的大。七和九，哪个先数到？"},
        {senseHint({SenseKind::CompareNumbers, {6, 6}}),
         "从零开始数，先数到的小，后数到的大。六和六，是不是同一个数？"},
        {senseHint({SenseKind::MissingNumber, {5, 6, 7, 8, 9}, 2}), "每个数都比前面的多一。六加一是几？"},
        {senseHint({SenseKind::MissingNumber, {5, 6, 7, 8, 9}, 0}), "每个数都比前面的多一。六减一是几？"},
        {senseHint({SenseKind::MissingNumber, {50, 40, 30, 20, 10}, 3}),
         "每个数都比前面的少十。三十减十是几？"},
        {senseHint({SenseKind::MissingNumber, {50, 40, 30, 20, 10}, 0}),
         "每个数都比前面的少十。四十加十是几？"},
        {senseHint({SenseKind::OddEven, {7}}),
         "七个，两个两个地分，分到最后，剩下一个的是单数，一个不剩的是双数。"},
        {clockHint({3, 0}), "长针指着十二，是整点；再看短针指着几。"},
        {clockHint({3, 30}), "长针指着六，是半点；再看短针已经走过了几。"},
        {clockHint({2, 45}), "长针指着九，是三刻；再看短针已经走过了几。"},
        {clockHint({4, 15}), "长针指着三，是一刻；再看短针刚走过几。"},
        {moneyHint({1, {{50, true}, {10, false}}}), "从最大的五元数起，再把后面的一个一个加上去。"},
        {moneyHint({2, {{5, false}, {1, false}}}), "一个五角就是五个一角。先数五角，再接着一角一角地数。"},
        {moneyHint({2, {{1, false}, {1, false}}}), "一个一个地数，一个是一角。"},
        {patternHint({{{Shape::Circle, 0}, {Shape::Star, 1}}, 4, {}}),
         "每两个是一组，一组一组地重复。从头一组一组地指着念，问号那里轮到谁了？"},
        {countHint(QString::fromUtf8("只"), QStringLiteral("zhī")),
         "一只一只地数，数过的不再数，最后数到几，就有几只。"},
        {countHint(QString::fromUtf8("个"), QStringLiteral("gè")),
         "一个一个地数，数过的不再数，最后数到几，就有几个。"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got.hanzi, QString::fromUtf8(c.hanzi));
        EXPECT_TRUE(speakable(c.got)) << c.hanzi;
    }
    EXPECT_TRUE(countHint(QString::fromUtf8("个"), QStringLiteral("gè")).pinyin.startsWith("yí gè yí gè"));
    EXPECT_TRUE(countHint(QString::fromUtf8("只"), QStringLiteral("zhī")).pinyin.startsWith("yì zhī yì zhī"));
    // Groups: how to compare, never which side.
    const Words more = senseHint({SenseKind::MoreGroup, {3, 5}});
    EXPECT_EQ(more.hanzi, senseHint({SenseKind::MoreGroup, {5, 3}}).hanzi);
    EXPECT_TRUE(more.hanzi.contains(QString::fromUtf8("有剩下的那边多")));
}

TEST(Generators, ItemKeysReadBack) {
    for (const Arith q : {Arith{7, 5, Op::Add}, Arith{12, 5, Op::Sub}, Arith{3, 4, Op::Mul},
                          Arith{12, 2, Op::Div}, Arith{0, 10, Op::Sub}}) {
        const auto back = arithFromKey(itemKey(q));
        ASSERT_TRUE(back.has_value()) << itemKey(q).toStdString();
        EXPECT_EQ(*back, q);
    }
    EXPECT_EQ(itemKey({7, 5, Op::Add}), QStringLiteral("7+5"));
    EXPECT_EQ(itemKey({12, 5, Op::Sub}), QStringLiteral("12-5"));
    for (const char* other : {"", "7+", "+5", "7 + 5", "abc", "7+5+1", "三七二十一", "3:30", "1-2-3"})
        EXPECT_FALSE(arithFromKey(QString::fromUtf8(other)).has_value()) << other;
    EXPECT_EQ(clockKey({3, 0}), QStringLiteral("3:00"));
    EXPECT_EQ(senseKey({SenseKind::MissingNumber, {5, 6, 7, 8, 9}, 2}), QStringLiteral("5 6 ? 8 9"));
}

TEST(Acting, ClockHandsSnapAndStep) {
    struct Drag {
        ClockTime now;
        bool minuteHand;
        double degrees;
        int level;
        ClockTime expected;
    };
    const Drag drags[] = {
        {{12, 0}, true, 170, 2, {12, 30}},  {{12, 0}, true, 100, 2, {12, 30}},
        {{12, 0}, true, 80, 2, {12, 0}},    {{3, 0}, true, 95, 3, {3, 15}},
        {{3, 0}, true, 280, 3, {3, 45}},    {{3, 0}, true, 350, 3, {3, 0}},
        {{3, 0}, true, 180, 1, {3, 0}},     {{12, 0}, false, 92, 1, {3, 0}},
        {{12, 0}, false, 345, 1, {12, 0}},  {{12, 30}, false, 105, 2, {3, 30}},
        {{12, 30}, false, 15, 2, {12, 30}}, {{12, 45}, false, 22.5, 3, {12, 45}},
        {{5, 45}, false, -60, 3, {9, 45}},  {{1, 15}, false, 727, 3, {12, 15}},
    };
    for (const Drag& d : drags) {
        const ClockTime got =
            d.minuteHand ? withMinuteHandAt(d.now, d.degrees, d.level) : withHourHandAt(d.now, d.degrees);
        EXPECT_EQ(got, d.expected) << d.degrees << (d.minuteHand ? " minute" : " hour") << " level "
                                   << d.level << ": " << got.hour << ":" << got.minute;
    }
    struct Step {
        ClockTime now;
        bool minuteHand;
        int delta, level;
        ClockTime expected;
    };
    const Step steps[] = {
        {{12, 0}, false, 1, 1, {1, 0}}, {{1, 0}, false, -1, 1, {12, 0}}, {{12, 0}, false, -1, 1, {11, 0}},
        {{3, 0}, true, 1, 1, {3, 0}},   {{3, 0}, true, 1, 2, {3, 30}},   {{3, 30}, true, 1, 2, {3, 0}},
        {{3, 0}, true, -1, 3, {3, 45}}, {{3, 45}, true, 1, 3, {3, 0}},
    };
    for (const Step& s : steps) EXPECT_EQ(stepHand(s.now, s.minuteHand, s.delta, s.level), s.expected);
    // The times to set: of the level, never where the hands start, never the same twice running.
    const std::set<int> minutesAt[] = {{0}, {0, 30}, {0, 15, 30, 45}};
    for (int level = 1; level <= 3; ++level) {
        std::mt19937 rng(level);
        ClockTime previous{};
        std::set<std::pair<int, int>> seen;
        for (int i = 0; i < 20000; ++i) {
            const ClockTime t = generateSetTime(level, rng, i ? &previous : nullptr);
            ASSERT_FALSE(t == (ClockTime{12, 0}));
            if (i) ASSERT_FALSE(t == previous);
            ASSERT_TRUE(minutesAt[level - 1].count(t.minute));
            ASSERT_TRUE(t.hour >= 1 && t.hour <= 12);
            ASSERT_TRUE(speakable(setClockHint(t)));
            // Reachable by the keys from 12:00.
            ClockTime keys{12, 0};
            for (int k = 0; k < 12 && keys.hour != t.hour; ++k) keys = stepHand(keys, false, 1, level);
            for (int k = 0; k < 4 && keys.minute != t.minute; ++k) keys = stepHand(keys, true, 1, level);
            ASSERT_EQ(keys, t);
            seen.insert({t.hour, t.minute});
            previous = t;
        }
        EXPECT_EQ(seen.size(), 12 * minutesAt[level - 1].size() - 1);
    }
    const std::pair<ClockTime, const char*> hints[] = {
        {{3, 0}, "三点：长针要指着十二，短针要指着三。"},
        {{3, 30}, "三点半：长针要指着六，短针要在三和四的中间。"},
        {{12, 30}, "十二点半：长针要指着六，短针要在十二和一的中间。"},
        {{2, 15}, "两点一刻：长针要指着三，短针刚走过二。"},
        {{11, 45}, "十一点三刻：长针要指着九，短针快到十二了。"},
    };
    for (const auto& [t, text] : hints) EXPECT_EQ(setClockHint(t).hanzi, QString::fromUtf8(text));
}

TEST(Acting, PricesSupplyAndHints) {
    for (int level = 1; level <= 3; ++level) {
        std::mt19937 rng(level);
        int previous = 0;
        std::set<int> seen;
        const auto supply = paySupply(level);
        for (int i = 0; i < 20000; ++i) {
            const int price = generatePrice(level, rng, &previous);
            ASSERT_NE(price, previous);
            if (level == 1) {
                ASSERT_TRUE(price % 10 == 0 && price >= 20 && price <= 200);
            } else if (level == 2) {
                ASSERT_TRUE(price >= 2 && price <= 9);
            } else {
                ASSERT_TRUE(price % 10 != 0 && price / 10 >= 1 && price <= 99);
            }
            // Payable exactly with the level's coins and notes, largest first.
            int left = price;
            for (auto it = supply.rbegin(); it != supply.rend(); ++it) left %= it->jiao;
            ASSERT_EQ(left, 0) << price;
            ASSERT_TRUE(speakable(payHint(price + 5, price)));
            ASSERT_TRUE(speakable(payHint(price - 1, price)));
            seen.insert(price);
            previous = price;
        }
        EXPECT_GE(seen.size(), 8u);
    }
    EXPECT_EQ(payHint(17, 15).hanzi,
              QString::fromUtf8("多了！要付一元五角，现在放了一元七角。点一点托盘里的钱，拿回来一些。"));
    EXPECT_EQ(payHint(10, 15).hanzi, QString::fromUtf8("要付一元五角，现在放了一元，还差一些。"));
    // An empty tray is not "零元 put".
    EXPECT_EQ(payHint(0, 15).hanzi, QString::fromUtf8("要付一元五角，托盘里还是空的，把钱放上去吧。"));
    EXPECT_TRUE(speakable(payHint(0, 15)));
    EXPECT_EQ(basketHint(3, 5, QString::fromUtf8("只"), QStringLiteral("zhī")).hanzi,
              QString::fromUtf8("一个一个地数一数篮子里的，还要放几只才够五只？"));
    EXPECT_EQ(basketHint(7, 5, QString::fromUtf8("只"), QStringLiteral("zhī")).hanzi,
              QString::fromUtf8("一个一个地数一数篮子里的，是不是多了？点一点，拿出来一些。"));
    EXPECT_TRUE(speakable(basketHint(1, 2, QString::fromUtf8("个"), QStringLiteral("gè"))));
}

TEST(Generators, MoneyWrittenAsOnAPriceTag) {
    const std::pair<int, const char*> cases[] = {
        {15, "1元5角"}, {6, "6角"}, {20, "2元"}, {102, "10元2角"}, {0, "0角"}};
    for (const auto& [jiao, text] : cases) EXPECT_EQ(moneyShown(jiao), QString::fromUtf8(text)) << jiao;
}

TEST(Generators, ColumnStepsSpellTheAnswer) {
    struct Case {
        Arith q;
        std::vector<int> digits;   // ones first
        std::vector<int> carries;  // carry into each place (addition)
        std::vector<bool> lends;   // borrows from the left (subtraction)
    };
    const Case cases[] = {
        {{38, 47, Op::Add}, {5, 8}, {0, 1}, {false, false}},
        {{23, 45, Op::Add}, {8, 6}, {0, 0}, {false, false}},
        {{99, 1, Op::Add}, {0, 0, 1}, {0, 1, 1}, {false, false, false}},
        {{52, 27, Op::Sub}, {5, 2}, {0, 0}, {true, false}},
        {{45, 41, Op::Sub}, {4}, {0}, {false}},
        {{60, 6, Op::Sub}, {4, 5}, {0, 0}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(shown(c.q).toStdString());
        const auto steps = columnSteps(c.q);
        ASSERT_EQ(steps.size(), c.digits.size());
        for (size_t i = 0; i < steps.size(); ++i) {
            EXPECT_EQ(steps[i].digit, c.digits[i]);
            EXPECT_EQ(steps[i].carryIn, c.carries[i]);
            EXPECT_EQ(steps[i].lends, c.lends[i]);
        }
    }
    // Over every column level: the digits written from the steps are the answer.
    for (size_t l = 0; l < advancedLevels().size(); ++l) {
        if (!advancedLevels()[l].column) continue;
        std::mt19937 rng(static_cast<unsigned>(l));
        for (int i = 0; i < 500; ++i) {
            const Arith q = generate(advancedLevels()[l], rng, nullptr);
            int value = 0, scale = 1;
            for (const ColumnStep& s : columnSteps(q)) {
                value += s.digit * scale;
                scale *= 10;
            }
            ASSERT_EQ(value, q.op == Op::Add ? q.a + q.b : q.a - q.b) << shown(q).toStdString();
        }
    }
}

TEST(Generators, NumberSenseLevels) {
    for (const SenseLevel& level : senseLevels()) {
        SCOPED_TRACE(level.name);
        std::set<int> answers;
        for (unsigned seed = 0; seed < 500; ++seed) {  // 20,000 questions a level
            std::mt19937 rng(seed);
            SenseQuestion previous;
            for (int i = 0; i < 40; ++i) {
                const SenseQuestion q = generate(level, rng, i ? &previous : nullptr);
                if (i) {
                    ASSERT_FALSE(q == previous);
                }
                for (int n : q.numbers) ASSERT_TRUE(n >= 0 && n <= level.max) << n;
                const int answer = senseAnswer(q);
                answers.insert(answer);
                ASSERT_TRUE(speakable(senseHint(q)));
                switch (level.kind) {
                    case SenseKind::MoreGroup:
                        ASSERT_NE(q.numbers[0], q.numbers[1]);
                        ASSERT_GE(std::min(q.numbers[0], q.numbers[1]), 1);
                        ASSERT_EQ(q.numbers[answer], std::max(q.numbers[0], q.numbers[1]));
                        break;
                    case SenseKind::FewerGroup:
                        ASSERT_NE(q.numbers[0], q.numbers[1]);
                        ASSERT_EQ(q.numbers[answer], std::min(q.numbers[0], q.numbers[1]));
                        break;
                    case SenseKind::CompareNumbers:
                        ASSERT_EQ(answer, q.numbers[0] < q.numbers[1]    ? -1
                                          : q.numbers[0] == q.numbers[1] ? 0
                                                                         : 1);
                        break;
                    case SenseKind::MissingNumber: {
                        ASSERT_EQ(q.numbers.size(), 5u);
                        std::vector<int> row = q.numbers;
                        row[q.gap] = answer;
                        const int step = row[1] - row[0];
                        ASSERT_NE(step, 0);
                        for (int k = 2; k < 5; ++k) ASSERT_EQ(row[k] - row[k - 1], step);
                        if (level.max <= 20) {
                            ASSERT_EQ(step, 1);
                        }
                        break;
                    }
                    case SenseKind::OddEven:
                        ASSERT_GE(q.numbers[0], 1);
                        ASSERT_EQ(answer, q.numbers[0] % 2 ? 1 : 2);
                        break;
                }
                previous = q;
            }
        }
        const size_t kinds = level.kind == SenseKind::CompareNumbers  ? 3
                             : level.kind == SenseKind::MissingNumber ? 3
                                                                      : 2;
        EXPECT_GE(answers.size(), kinds) << "the right answer is not always the same";
    }
}

TEST(Generators, ClockMoneyPatternsAndCounting) {
    const std::set<int> minutesAt[] = {{0}, {0, 30}, {0, 15, 30, 45}};
    for (int level = 1; level <= 3; ++level) {
        std::mt19937 rng(level);
        ClockTime previous{};
        std::set<int> minutesSeen;
        for (int i = 0; i < 20000; ++i) {
            const ClockQuestion q = generateClock(level, rng, i ? &previous : nullptr);
            if (i) {
                ASSERT_FALSE(q.shown == previous);
            }
            ASSERT_EQ(q.choices.size(), 4u);
            int same = 0;
            for (const ClockTime& t : q.choices) {
                same += t == q.shown;
                ASSERT_TRUE(minutesAt[level - 1].count(t.minute));
                ASSERT_TRUE(t.hour >= 1 && t.hour <= 12);
            }
            ASSERT_EQ(same, 1);
            ASSERT_TRUE(q.choices[clockAnswer(q)] == q.shown);
            ASSERT_TRUE(speakable(clockTime(q.shown.hour, q.shown.minute)));
            ASSERT_TRUE(speakable(clockHint(q.shown)));
            minutesSeen.insert(q.shown.minute);
            previous = q.shown;
        }
        EXPECT_EQ(minutesSeen, minutesAt[level - 1]);
    }
    EXPECT_DOUBLE_EQ(hourHandAngle({3, 0}), 90.0);
    EXPECT_DOUBLE_EQ(hourHandAngle({3, 30}), 105.0);
    EXPECT_DOUBLE_EQ(hourHandAngle({12, 45}), 22.5);
    EXPECT_DOUBLE_EQ(minuteHandAngle({12, 45}), 270.0);

    for (int level = 1; level <= 3; ++level) {
        std::mt19937 rng(level);
        MoneyQuestion previous;
        for (int i = 0; i < 20000; ++i) {
            const MoneyQuestion q = generateMoney(level, rng, i ? &previous : nullptr);
            if (i) {
                ASSERT_FALSE(q == previous);
            }
            int total = 0;
            for (const Money& m : q.pieces) total += m.jiao;
            ASSERT_TRUE(speakable(money(total)));
            ASSERT_TRUE(speakable(moneyHint(q)));
            ASSERT_FALSE(moneyShown(total).startsWith(QStringLiteral("0")));
            if (level == 1) {
                ASSERT_EQ(total % 10, 0);
                ASSERT_EQ(moneyAnswer(q), total / 10);
                ASSERT_LE(total, 200);
            } else if (level == 2) {
                ASSERT_LT(total, 10);
                ASSERT_EQ(moneyAnswer(q), total);
            } else {
                ASSERT_NE(total % 10, 0);
                ASSERT_EQ(q.choices.size(), 3u);
                ASSERT_EQ(std::set<int>(q.choices.begin(), q.choices.end()).size(), 3u);
                ASSERT_EQ(q.choices[moneyAnswer(q)], total);
            }
            previous = q;
        }
    }

    for (int level = 1; level <= 4; ++level) {
        std::mt19937 rng(level);
        for (int i = 0; i < 20000; ++i) {
            const PatternQuestion q = generatePattern(level, rng, nullptr);
            const size_t u = q.unit.size();
            ASSERT_EQ(u, level == 1 ? 2u : level == 4 ? 4u : 3u);
            ASSERT_GE(q.shownCount, static_cast<int>(2 * u) - (level == 4 ? 0 : 0));
            ASSERT_EQ(q.choices.size(), 3u);
            int continuing = 0;
            for (const Tile& t : q.choices) continuing += t == q.unit[q.shownCount % u];
            ASSERT_EQ(continuing, 1);
            ASSERT_TRUE(q.choices[patternAnswer(q)] == q.unit[q.shownCount % u]);
            ASSERT_TRUE(speakable(patternHint(q)));
        }
    }

    for (int level = 1; level <= 2; ++level) {
        std::mt19937 rng(level);
        int previous = -1;
        for (int i = 0; i < 20000; ++i) {
            const CountQuestion q = generateCount(level, rng, i ? &previous : nullptr);
            ASSERT_NE(q.value, previous);
            ASSERT_TRUE(level == 1 ? q.value >= 1 && q.value <= 10 : q.value >= 11 && q.value <= 20);
            ASSERT_EQ(std::set<int>(q.choices.begin(), q.choices.end()).size(), 3u);
            ASSERT_EQ(std::count(q.choices.begin(), q.choices.end(), q.value), 1);
            previous = q.value;
        }
    }
}

std::vector<StoryTemplate> loadStories() {
    QFile file(qEnvironmentVariable("KALINDO_DATA_DIR") + "/sxxxs/problems.json");
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    QString error;
    auto stories = parseStories(QJsonDocument::fromJson(file.readAll()), &error);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    return stories;
}

TEST(Stories, FortyOrMoreInThreeLevels) {
    const auto stories = loadStories();
    ASSERT_GE(stories.size(), 40u);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        std::mt19937 rng(level);
        Story previous;
        std::set<int> used;
        for (int i = 0; i < 20000; ++i) {
            const Story s = generateStory(stories, level, rng, i ? &previous : nullptr);
            const StoryTemplate& t = stories.at(s.index);
            ASSERT_EQ(t.level, level);
            if (i) {
                ASSERT_NE(s.index, previous.index);
            }
            used.insert(s.index);
            const int answer = storyAnswer(t, s);
            switch (t.op.unicode()) {
                case '+':
                    ASSERT_EQ(answer, s.a + s.b);
                    break;
                case '-':
                    ASSERT_EQ(answer, s.a - s.b);
                    break;
                case '*':
                    ASSERT_EQ(answer, s.a * s.b);
                    break;
                case '/':
                    ASSERT_EQ(answer * s.b, s.a);
                    break;
            }
            ASSERT_GE(answer, 1);
            if (level == 1) {
                ASSERT_LE(std::max({s.a, s.b, answer}), 10);
            }
            if (level == 2) {
                ASSERT_TRUE(std::max({s.a, s.b, answer}) > 10 && std::max({s.a, s.b, answer}) <= 20);
            }
            if (level == 3) {
                ASSERT_LE(std::max(s.a / (t.op == '/' ? s.b : 1), s.b), 5);
            }
            const QString text = storyText(t, s);
            ASSERT_EQ(storyRuby(t, s).size(), text.size());
            for (const Words& clause : storySpeech(t, s)) ASSERT_TRUE(speakable(clause));
            ASSERT_TRUE(speakable(storyHint(t, s)));
            ASSERT_FALSE(text.contains('{'));
            previous = s;
        }
        EXPECT_GE(used.size(), 10u) << "the stories of the level all come round";
    }
    int stories10 = 0;
    for (const auto& t : stories) stories10 += t.level == 1;
    EXPECT_GE(stories10, 10);
}

TEST(Stories, ReadAloudWithMeasureWords) {
    const auto stories = loadStories();
    ASSERT_FALSE(stories.empty());
    const StoryTemplate& birds = stories.front();
    struct Case {
        int a, b;
        const char* text;
        const char* firstClause;
        const char* firstPinyin;
    };
    const Case cases[] = {
        {5, 2, "树上有5只小鸟，飞走了2只，还剩几只？", "树上有五只小鸟，", "shù shàng yǒu wǔ zhī xiǎo niǎo"},
        {2, 1, "树上有2只小鸟，飞走了1只，还剩几只？", "树上有两只小鸟，",
         "shù shàng yǒu liǎng zhī xiǎo niǎo"},
    };
    for (const Case& c : cases) {
        const Story s{0, c.a, c.b};
        EXPECT_EQ(storyText(birds, s), QString::fromUtf8(c.text));
        const auto speech = storySpeech(birds, s);
        ASSERT_EQ(speech.size(), 3u);
        EXPECT_EQ(speech[0].hanzi, QString::fromUtf8(c.firstClause));
        EXPECT_EQ(speech[0].pinyin, QString::fromUtf8(c.firstPinyin));
    }
    EXPECT_EQ(storySpeech(birds, {0, 2, 1})[1].pinyin, QString::fromUtf8("fēi zǒu le yì zhī"));
    EXPECT_EQ(storySpeech(birds, {0, 2, 1})[1].hanzi, QString::fromUtf8("飞走了一只，"));
    // The hint names the operation the story's kind asks for, with the story's own numbers.
    struct HintCase {
        char op;
        const char* show;
        int a, b;
        const char* hint;
    };
    const HintCase hints[] = {
        {'-', "take", 5, 2, "少了一些，用减法：五减二等于几？"},
        {'+', "join", 3, 4, "合在一起，用加法：三加四等于几？"},
        {'+', "compare", 6, 2, "多几个，就再加上几个，用加法：六加二等于几？"},
        {'-', "compare", 9, 4, "比一比谁多，用大数减小数：九减四等于几？"},
        {'*', "groups", 5, 3, "三个五加起来，就是五乘三，等于几？"},
        {'/', "share", 12, 3, "平均分，用除法：十二除以三等于几？"},
    };
    for (const HintCase& h : hints) {
        StoryTemplate t;
        t.op = QChar(h.op);
        t.show = QString::fromLatin1(h.show);
        const Words got = storyHint(t, {0, h.a, h.b});
        EXPECT_EQ(got.hanzi, QString::fromUtf8(h.hint));
        EXPECT_TRUE(speakable(got)) << h.hint;
    }

    // A story whose pinyin has lost a syllable is refused, not read wrongly.
    const QJsonDocument bad = QJsonDocument::fromJson(
        R"({"problems":[{"level":1,"op":"+","show":"join","picture":"duck","text":"有{a}只小鸭，又来了{b}只。","pinyin":"yǒu {a} zhī xiǎo yā yòu lái {b} zhī"}]})");
    QString error;
    EXPECT_TRUE(parseStories(bad, &error).empty());
    EXPECT_FALSE(error.isEmpty());
}

}  // namespace

namespace {

TEST(Tracing, EachDigitInItsStrokeOrder) {
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        const auto& strokes = digitStrokes(d);
        ASSERT_EQ(strokes.size(), d == 4 || d == 5 ? 2u : 1u);
        for (const Stroke& s : strokes) {
            ASSERT_GE(s.size(), 8u);
            for (const QPointF& pt : s) {
                ASSERT_TRUE(pt.x() >= 0 && pt.x() <= kDigitBoxWidth && pt.y() >= 0 &&
                            pt.y() <= kDigitBoxHeight)
                    << pt.x() << "," << pt.y();
            }
            for (size_t i = 1; i < s.size(); ++i) ASSERT_LE(QLineF(s[i - 1], s[i]).length(), 8.0);
            // The line drawn with its width stays on the card.
            const double half = kDigitPenWidth / 2;
            for (const QPointF& pt : s) {
                EXPECT_TRUE(pt.x() - half >= -kDigitCardMarginX &&
                            pt.x() + half <= kDigitBoxWidth + kDigitCardMarginX &&
                            pt.y() - half >= -kDigitCardMarginY &&
                            pt.y() + half <= kDigitBoxHeight + kDigitCardMarginY)
                    << "off the card at " << pt.x() << "," << pt.y();
            }
        }

        // Followed along, slightly off the line, every stroke in order: the digit is written.
        Tracer along(d);
        for (const Stroke& s : strokes)
            for (const QPointF& pt : s) along.touch(pt + QPointF(5, -5));
        EXPECT_TRUE(along.done());

        // Backwards, or only the end points: nothing is written.
        Tracer backwards(d);
        for (auto it = strokes[0].rbegin(); it != strokes[0].rend(); ++it) backwards.touch(*it);
        EXPECT_EQ(backwards.stroke(), 0);
        EXPECT_LT(backwards.reached(), static_cast<int>(strokes[0].size()) / 2);
        Tracer ends(d);
        ends.touch(strokes[0].front());
        ends.touch(strokes[0].back());
        EXPECT_EQ(ends.stroke(), 0);

        // Far from the line: no progress at all.
        Tracer away(d);
        for (const QPointF& pt : strokes[0])
            away.touch(pt + QPointF(30, 0) * (pt.x() < 50 ? -1 : 1) + QPointF(0, 200));
        EXPECT_EQ(away.reached(), 0);
    }
    // The second stroke of 4 and 5 first does not count as the first.
    for (int d : {4, 5}) {
        Tracer wrongOrder(d);
        for (const QPointF& pt : digitStrokes(d)[1]) wrongOrder.touch(pt);
        EXPECT_EQ(wrongOrder.stroke(), 0) << d;
    }
}

}  // namespace

// The level counts the activities declare beside their code are the level tables the rules hold.
TEST(Declarations, LevelsAreTheRulesTables) {
    struct Case {
        const char* folder;
        std::size_t levels;
    };
    const Case cases[] = {{"sums_easy", sxxxs::basicLevels().size()},
                          {"sums_hard", sxxxs::advancedLevels().size()},
                          {"comparing", sxxxs::senseLevels().size()}};
    for (const Case& c : cases) {
        QFile file(qEnvironmentVariable("KALINDO_SOURCE_DIR") + "/content/math/" + c.folder +
                   "/activity.json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.folder;
        const QJsonObject declared = QJsonDocument::fromJson(file.readAll()).object();
        EXPECT_EQ(declared["levels"].toInt(), static_cast<int>(c.levels)) << c.folder;
    }
}
