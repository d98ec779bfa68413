// SPDX-License-Identifier: GPL-3.0-or-later
// The activity window writes the learning record by itself: answers counted from its right and wrong
// feedback, items from its mastery, one round a finished round, the time it was open; and a round
// left halfway when the window closes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "kit/activity.h"
#include "kit/record.h"

namespace {

class RecordActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        m_now = QDateTime(QDate(2026, 7, 1), QTime(10, 0)).toSecsSinceEpoch();
        kit::Record::setClock([this] { return m_now; });
    }
    void TearDown() override { kit::Record::setClock({}); }
    QTemporaryDir m_home;
    qint64 m_now = 0;
};

TEST_F(RecordActivityTest, TheWindowRecordsItsRoundsItemsAndTime) {
    const kit::ActivityInfo info{"record_window", "认识动物", "rèn shi dòng wù"};
    {
        kit::Activity a(info);
        m_now += 40;
        a.mastery().record(QStringLiteral("小狗"), false);
        a.encourage();
        a.celebrate();
        a.mastery().record(QStringLiteral("小猫"), true);
        a.celebrate();
        a.setLevel(2);
        a.roundFinished(2, &a);
        m_now += 25;
        a.mastery().record(QStringLiteral("小狗"), true);
        a.celebrate();
    }
    const kit::Record& r = kit::Record::shared();
    const auto rounds = r.rounds(0, m_now + 1);
    ASSERT_EQ(rounds.size(), 2u);
    EXPECT_TRUE(rounds[0].finished);
    EXPECT_EQ(rounds[0].right, 2);
    EXPECT_EQ(rounds[0].wrong, 1);
    EXPECT_EQ(rounds[0].stars, 2);
    EXPECT_EQ(rounds[0].level, 1) << "played at 1; the level it earned is the next round's";
    EXPECT_EQ(rounds[1].level, 2);
    EXPECT_FALSE(rounds[1].finished) << "closed halfway";
    EXPECT_EQ(rounds[1].right, 1);
    EXPECT_EQ(r.itemRowCount(), 3);
    EXPECT_EQ(r.secondsToday(), 65);
    for (const kit::ItemStats& s : r.itemStats(QString::fromUtf8(info.id)))
        if (s.item == QStringLiteral("小狗")) EXPECT_EQ(s.seen, 2);
}

// Each round row carries the level the round was played at, whatever the header shows by its end.
TEST_F(RecordActivityTest, ARoundIsRecordedAtTheLevelItWasPlayedAt) {
    struct Case {
        const char* name;
        int storedLevel;  // the activity's level when the window opens
        std::function<void(kit::Activity&)> play;
        std::vector<int> levels;  // of the rows written, in order
        int headerLevel;          // the activity's level afterwards
    };
    const auto answerAndFinish = [](kit::Activity& a) {
        a.celebrate();
        a.roundFinished(3, &a);
    };
    const std::vector<Case> cases = {
        {"a level earned at the round's end goes with the next round",
         2,
         [&](kit::Activity& a) {
             a.celebrate();
             a.setLevel(3);
             a.roundFinished(3, &a);
             answerAndFinish(a);
         },
         {2, 3},
         3},
        {"a lower level chosen from a menu",
         4,
         [&](kit::Activity& a) {
             a.playLevel(2);
             answerAndFinish(a);
         },
         {2},
         4},
        {"a game with its own level",
         4,
         [&](kit::Activity& a) {
             kit::Progress game(QString::fromUtf8(a.info().id), QStringLiteral("认钟表"));
             game.setLevel(1);
             game.save();
             a.setGame(QStringLiteral("认钟表"));
             answerAndFinish(a);
             a.setGame(QString());
             answerAndFinish(a);
         },
         {1, 4},
         4},
        {"a round left halfway",
         3,
         [&](kit::Activity& a) {
             a.playLevel(2);
             a.celebrate();
         },
         {2},
         3},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray id = "played_level_" + QByteArray::number(n++);
        {
            kit::Progress p(QString::fromLatin1(id));
            p.setLevel(c.storedLevel);
            p.save();
        }
        const qint64 from = m_now;
        {
            kit::Activity a(kit::ActivityInfo{id.constData(), "认识动物", "rèn shi dòng wù"});
            EXPECT_EQ(a.playedLevel(), c.storedLevel);
            c.play(a);
        }
        std::vector<int> levels;
        for (const kit::RoundRow& r : kit::Record::shared().rounds(from, m_now + 1))
            if (r.activity == QString::fromLatin1(id)) levels.push_back(r.level);
        EXPECT_EQ(levels, c.levels);
        const kit::Progress after{QString::fromLatin1(id)};
        EXPECT_EQ(after.level(), c.headerLevel);
        EXPECT_GE(after.highest(), c.storedLevel) << "playing lower never lowers the highest level";
        m_now += 60;
    }
}

}  // namespace
