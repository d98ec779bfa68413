// SPDX-License-Identifier: GPL-3.0-or-later
// Item mastery: the weights of the written rule, and the pick over many seeded draws (a missed item
// comes back more often, a mastered one rarely, never the same twice in a row), remembered across runs.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <map>

#include "kit/mastery.h"
#include "kit/record.h"

namespace {

class MasteryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        m_now = QDateTime(QDate(2026, 4, 1), QTime(9, 0)).toSecsSinceEpoch();
        kit::Record::setClock([this] { return m_now; });
    }
    void TearDown() override { kit::Record::setClock({}); }
    QTemporaryDir m_home;
    qint64 m_now = 0;
};

TEST_F(MasteryTest, TheWeightsFollowTheRule) {
    kit::Mastery m("chars", {}, 1);
    // Each case: the first answers given, then the expected weight right after them.
    const struct {
        const char* item;
        std::vector<bool> answers;
        double weight;
    } cases[] = {
        {"new", {}, 2.0},
        {"missed once", {false}, 4.0},
        {"missed twice", {false, false}, 7.0},
        {"missed, then right", {false, true}, 0.5},
        {"right once", {true}, 0.5},
        {"mastered", {true, true, true}, 0.125},
        {"long mastered", {true, true, true, true, true, true}, 0.0625},
    };
    for (const auto& c : cases)
        for (bool right : c.answers) m.record(c.item, right);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_DOUBLE_EQ(m.weight(c.item), c.weight);
    }
    EXPECT_TRUE(m.stats("mastered").mastered());
    EXPECT_FALSE(m.stats("missed, then right").mastered());
    // Time since seen: a mastered item comes back more often the longer it rests, up to five times.
    m_now += 2 * 86400;
    EXPECT_DOUBLE_EQ(m.weight("mastered"), 0.125 * 3);
    m_now += 30 * 86400;
    EXPECT_DOUBLE_EQ(m.weight("mastered"), 0.125 * 5);
}

TEST_F(MasteryTest, OverManyDrawsMissedComesBackOftenMasteredRarelyNeverTwiceInARow) {
    const QStringList items{"人", "口", "大", "小", "山"};
    for (unsigned seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        kit::Mastery m("chars", {}, seed);
        m.record("人", false);  // missed
        m.record("人", false);
        for (int i = 0; i < 4; ++i) m.record("山", true);  // mastered
        std::map<QString, int> count;
        int previous = -1;
        for (int draw = 0; draw < 4000; ++draw) {
            const int i = m.pick(items);
            ASSERT_GE(i, 0);
            ASSERT_NE(i, previous) << "drawn twice in a row at " << draw;
            previous = i;
            ++count[items[i]];
        }
        // Weights 7, 2, 2, 2, 1/16. Never twice in a row caps the missed item below half the draws:
        // it comes out at about twice as often as each new one (about 35 % against 16 %).
        EXPECT_GT(count["人"], 3 * count["口"] / 2);
        EXPECT_GT(count["人"], 1200);
        EXPECT_GT(count["口"], 10 * count["山"]);
        EXPECT_GT(count["山"], 0);
    }
}

TEST_F(MasteryTest, EdgeCasesOfThePick) {
    kit::Mastery m("x", {}, 3);
    EXPECT_EQ(m.pick({}), -1);
    // One item only: it is asked again and again (there is no other).
    EXPECT_EQ(m.pick({"一"}), 0);
    EXPECT_EQ(m.pick({"一"}), 0);
    // The same item twice in the list never comes right after itself.
    const QStringList twice{"一", "一", "二"};
    for (int i = 0; i < 50; ++i) EXPECT_EQ(twice[m.pick(twice)] == "一", i % 2 == 1) << i;
}

TEST_F(MasteryTest, ResultsAreRememberedWithTheRound) {
    {
        kit::Mastery m("sums", "add", 5);
        m.record("3+4", false);
        m.record("3+4", false);
        m.record("1+1", true);
        ASSERT_TRUE(kit::Record::shared().finishRound("sums", 1, 1));
    }
    kit::Mastery again("sums", "add", 5);
    EXPECT_EQ(again.stats("3+4").misses, 2);
    EXPECT_EQ(again.stats("1+1").streak, 1);
    EXPECT_DOUBLE_EQ(again.weight("3+4"), 7.0);
    // Another game of the activity keeps its own items.
    EXPECT_DOUBLE_EQ(kit::Mastery("sums", "take", 5).weight("3+4"), 2.0);
}

}  // namespace
