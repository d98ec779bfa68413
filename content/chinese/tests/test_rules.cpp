// SPDX-License-Identifier: GPL-3.0-or-later
// Spelling syllables from an initial and a final, idiom search, the idiom of the day and the
// choices offered in a question.
#include <gtest/gtest.h>
#include <set>

#include "rules.h"
#include "tables.h"

namespace {

TEST(Rules, SyllablesAreSpelledAsSchoolsWriteThem) {
    struct Case {
        const char* initial;
        const char* final;
        const char* syllable;
    };
    const Case cases[] = {
        {"b", "a", "ba"},   {"n", "ü", "nü"},     {"l", "üe", "lüe"}, {"j", "ü", "ju"},
        {"q", "üe", "que"}, {"x", "ün", "xun"},   {"y", "ü", "yu"},   {"y", "üe", "yue"},
        {"y", "ün", "yun"}, {"y", "i", "yi"},     {"y", "in", "yin"}, {"y", "ing", "ying"},
        {"y", "ie", "ye"},  {"y", "ang", "yang"}, {"w", "u", "wu"},   {"w", "ei", "wei"},
        {"w", "a", "wa"},   {"", "er", "er"},     {"zh", "i", "zhi"}, {"g", "ui", "gui"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.initial) + " + " + c.final);
        EXPECT_EQ(yw::composeSyllable(QString::fromUtf8(c.initial), QString::fromUtf8(c.final)),
                  QString::fromUtf8(c.syllable));
    }
}

TEST(Rules, TonelessAndLettersForTyping) {
    EXPECT_EQ(yw::toneless(QStringLiteral("lǜ")), QStringLiteral("lü"));
    EXPECT_EQ(yw::toneless(QStringLiteral("huà shé tiān zú")), QStringLiteral("hua she tian zu"));
    EXPECT_EQ(yw::pinyinInitials(QStringLiteral("huà shé tiān zú")), QStringLiteral("hstz"));
    EXPECT_EQ(yw::pinyinLetters(QStringLiteral("lǜ yè")), QStringLiteral("lvye"));
    EXPECT_EQ(yw::pinyinInitials(QStringLiteral("ǚ rén")), QStringLiteral("vr"));
}

std::vector<yw::Idiom> fixture() {
    return {
        {QStringLiteral("守株待兔"), QStringLiteral("shǒu zhū dài tù"), {}, {}},
        {QStringLiteral("画龙点睛"), QStringLiteral("huà lóng diǎn jīng"), {}, {}},
        {QStringLiteral("画蛇添足"), QStringLiteral("huà shé tiān zú"), {}, {}},
        {QStringLiteral("添砖加瓦"), QStringLiteral("tiān zhuān jiā wǎ"), {}, {}},
        {QStringLiteral("绿水青山"), QStringLiteral("lǜ shuǐ qīng shān"), {}, {}},
    };
}

TEST(Rules, IdiomSearchByCharactersAndLetters) {
    const auto idioms = fixture();
    struct Case {
        const char* query;
        std::vector<int> found;
    };
    const Case cases[] = {
        {"画蛇", {2}},  {"画", {1, 2}}, {"添", {3, 2}},  // starting with it first, then containing it
        {"hstz", {2}},  {"HSTZ", {2}},                   // typed with capitals
        {"hs", {2}},    {"h", {1, 2}},  {"huashe", {2}}, {"hua she", {2}}, {"lv", {4}},  // ü typed as v
        {"tz", {3, 2}},  // initials at the start first, then inside (two letters or more)
        {"zhu", {}},     // a syllable inside is no start of the spelling
        {"", {}},       {"猫", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(yw::searchIdioms(idioms, QString::fromUtf8(c.query)), c.found);
    }
}

TEST(Rules, IdiomOfTheDayStaysAllDayAndMoves) {
    const QDate day(2026, 12, 16);
    const int today = yw::idiomOfTheDay(307, day);
    EXPECT_GE(today, 0);
    EXPECT_LT(today, 307);
    EXPECT_EQ(today, yw::idiomOfTheDay(307, day));
    std::set<int> week;
    for (int i = 0; i < 7; ++i) week.insert(yw::idiomOfTheDay(307, day.addDays(i)));
    EXPECT_EQ(week.size(), 7u);
    EXPECT_EQ(yw::idiomOfTheDay(0, day), -1);
}

TEST(Rules, ChoicesHoldTheAnswerOnceAndNoLookalike) {
    std::mt19937 rng(7);
    const QStringList keys{"a", "b", "a", "c", "d", "b"};
    auto key = [&](int i) { return keys[i]; };
    for (int round = 0; round < 50; ++round) {
        const int answer = round % 6;
        const auto picked = yw::pickChoices(answer, 6, 3, rng, key);
        ASSERT_EQ(picked.size(), 3u);
        EXPECT_EQ(std::count(picked.begin(), picked.end(), answer), 1);
        std::set<QString> seen;
        for (int i : picked) seen.insert(keys[i]);
        EXPECT_EQ(seen.size(), 3u) << "two choices look alike";
    }
    // Fewer candidates than asked for: all that can be offered, still with the answer.
    EXPECT_EQ(yw::pickChoices(0, 2, 4, rng).size(), 2u);
}

TEST(Tables, ParseNeedsItsColumnsAndEvenRows) {
    const QByteArray good = "# comment\nchar\tpinyin\n一\tyī\n\n二\tèr\n";
    auto t = yw::parseTable(good, {"char", "pinyin"});
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->rows.size(), 2u);
    EXPECT_EQ(t->rows[1][t->column("pinyin")], QStringLiteral("èr"));
    EXPECT_FALSE(yw::parseTable(good, {"char", "picture"}).has_value());
    EXPECT_FALSE(yw::parseTable("char\tpinyin\n一\n", {"char"}).has_value());
}

}  // namespace
