// SPDX-License-Identifier: GPL-3.0-or-later
// The activity window writes the learning record by itself: answers counted from its right and wrong
// feedback, items from its mastery, one round a finished round, the time it was open; and a round
// left halfway when the window closes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>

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
    EXPECT_EQ(rounds[0].level, 2);
    EXPECT_FALSE(rounds[1].finished) << "closed halfway";
    EXPECT_EQ(rounds[1].right, 1);
    EXPECT_EQ(r.itemRowCount(), 3);
    EXPECT_EQ(r.secondsToday(), 65);
    for (const kit::ItemStats& s : r.itemStats(QString::fromUtf8(info.id)))
        if (s.item == QStringLiteral("小狗")) EXPECT_EQ(s.seen, 2);
}

}  // namespace
