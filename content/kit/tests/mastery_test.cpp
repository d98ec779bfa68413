// SPDX-License-Identifier: GPL-3.0-or-later
// Item mastery: the weights of the written rule, and the pick over many seeded draws (a missed item
// comes back more often, a mastered one rarely, never the same twice in a row), remembered across runs.
#include <gtest/gtest.h>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <set>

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

// The deck: only a question's first answer is written, whatever follows it.
TEST_F(MasteryTest, TheDeckRecordsTheFirstAnswerOfEachQuestionOnly) {
    const struct {
        const char* name;
        std::vector<bool> answers;  // to one question, in order
        int seen, wrong, streak;
    } cases[] = {
        {"right at once", {true}, 1, 0, 1},
        {"wrong, then right", {false, true}, 1, 1, 0},
        {"wrong three times", {false, false, false}, 1, 1, 0},
        {"right, then a stray wrong press", {true, false}, 1, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kit::Mastery m(QString::fromUtf8(c.name), {}, 11);
        kit::Deck deck(m, {"only"});
        ASSERT_EQ(deck.next(), 0);
        for (size_t i = 0; i < c.answers.size(); ++i) EXPECT_EQ(deck.answer(c.answers[i]), i == 0);
        EXPECT_TRUE(deck.answered());
        const kit::ItemStats s = m.stats("only");
        EXPECT_EQ(s.seen, c.seen);
        EXPECT_EQ(s.wrong, c.wrong);
        EXPECT_EQ(s.streak, c.streak);
    }
}

TEST_F(MasteryTest, TheDeckFollowsTheMasteryAndItsLimits) {
    kit::Mastery m("deck", {}, 21);
    kit::Deck deck(m);
    EXPECT_EQ(deck.next(), -1) << "an empty deck asks nothing";
    EXPECT_FALSE(deck.answer(true)) << "no question, nothing written";
    EXPECT_EQ(deck.currentKey(), QString());

    const QStringList keys{"日", "月", "水", "火"};
    deck.setKeys(keys);
    // What one deck records, another over the same mastery sees: a missed item is asked most.
    kit::Deck other(m, keys);
    for (int i = 0; i < 3; ++i) m.record("火", false);
    std::map<QString, int> count;
    int previous = -1;
    for (int i = 0; i < 2000; ++i) {
        const int k = deck.next();
        ASSERT_NE(k, previous) << "twice in a row at " << i;
        previous = k;
        ASSERT_EQ(deck.currentKey(), keys[k]);
        ++count[keys[k]];
    }
    EXPECT_GT(count["火"], 3 * count["日"] / 2);

    // At most twice per round: ten questions over four items give each at most two before the limit
    // gives way, and a new round starts afresh.
    deck.setPerRound(2);
    for (int round = 0; round < 3; ++round) {
        deck.newRound();
        std::map<QString, int> inRound;
        for (int i = 0; i < 8; ++i) ++inRound[keys[deck.next()]];
        for (const QString& k : keys) EXPECT_EQ(inRound[k], 2) << qPrintable(k) << " in round " << round;
        EXPECT_GE(deck.next(), 0) << "past everyone's share the deck still asks";
    }

    // A new level drops the question being asked unrecorded.
    ASSERT_GE(deck.next(), 0);
    deck.setKeys({"山"});
    EXPECT_FALSE(deck.answer(false));
    EXPECT_EQ(m.stats("山").seen, 0);
    EXPECT_EQ(deck.next(), 0);
    EXPECT_TRUE(deck.answer(false));
    EXPECT_EQ(m.stats("山").misses, 1);
}

// Refilled: past everyone's share a fresh share begins, so with one each every item is asked once
// before any again, share after share, and never twice in a row across the new share.
TEST_F(MasteryTest, ARefilledDeckDealsEveryItemOnceBeforeAnyAgain) {
    kit::Mastery m("refill", {}, 5);
    const QStringList keys{"A", "B", "C", "D", "E"};
    kit::Deck deck(m, keys);
    deck.setPerRound(1);
    deck.setRefill(true);
    m.record("C", false);  // a missed item is still only once a share
    int previous = -1;
    for (int share = 0; share < 6; ++share) {
        std::set<int> dealt;
        for (int i = 0; i < int(keys.size()); ++i) {
            const int k = deck.next();
            ASSERT_NE(k, previous) << "share " << share;
            previous = k;
            dealt.insert(k);
        }
        EXPECT_EQ(dealt.size(), size_t(keys.size())) << "share " << share;
    }
}

}  // namespace
