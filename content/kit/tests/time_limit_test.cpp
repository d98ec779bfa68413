// SPDX-License-Identifier: GPL-3.0-or-later
// The daily time limit with a fake clock: reached, extended for today, gone the next day; and the
// activity that lets the round finish, then says it is time for a rest and closes.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "kit/activity.h"
#include "kit/record.h"
#include "kit/time_limit.h"

namespace {

class TimeLimitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
        m_now = QDateTime(QDate(2026, 5, 4), QTime(15, 0)).toSecsSinceEpoch();
        kit::Record::setClock([this] { return m_now; });
    }
    void TearDown() override {
        kit::Record::setClock({});
        kit::setRestAction({});
        qunsetenv("KALINDO_DAILY_LIMIT");
    }
    // `seconds` of play in `activity`, written as one round.
    void play(const QString& activity, qint64 seconds) {
        ASSERT_TRUE(
            kit::Record::shared().writeRound({activity, "", m_now, m_now + seconds, 1, 1, 0, 1, true}, {}));
        m_now += seconds;
    }
    QTemporaryDir m_home;
    qint64 m_now = 0;
};

TEST_F(TimeLimitTest, ReachedExtendedAndGoneTheNextDay) {
    EXPECT_EQ(kit::dailyLimitMinutes(), 0);
    play("a", 3 * 3600);
    EXPECT_FALSE(kit::timeForARest()) << "no limit set";

    const struct {
        const char* value;
        int minutes;
    } values[] = {{"20", 20}, {"0", 0}, {"-5", 0}, {"lots", 0}, {"99999", 1440}};
    for (const auto& v : values) {
        qputenv("KALINDO_DAILY_LIMIT", v.value);
        EXPECT_EQ(kit::dailyLimitMinutes(), v.minutes) << v.value;
    }

    m_now = QDateTime(QDate(2026, 5, 5), QTime(9, 0)).toSecsSinceEpoch();
    qputenv("KALINDO_DAILY_LIMIT", "20");
    play("a", 10 * 60);
    play("b", 9 * 60);
    EXPECT_FALSE(kit::timeForARest());
    play("b", 60);
    EXPECT_TRUE(kit::timeForARest());
    ASSERT_TRUE(kit::extendToday(15));
    EXPECT_FALSE(kit::timeForARest());
    play("a", 15 * 60);
    EXPECT_TRUE(kit::timeForARest());
    // The next morning the limit starts again, without yesterday's extra minutes.
    m_now = QDateTime(QDate(2026, 5, 6), QTime(8, 0)).toSecsSinceEpoch();
    EXPECT_FALSE(kit::timeForARest());
    EXPECT_EQ(kit::extraMinutesFor(QDate(2026, 5, 6)), 0);
    // An activity left open counts too, before its round is written.
    kit::Record::shared().openActivity("c");
    m_now += 20 * 60;
    EXPECT_TRUE(kit::timeForARest());
    kit::Record::shared().closeActivity("c");
}

TEST_F(TimeLimitTest, TheRoundFinishesThenARestIsSaidAndTheProgramCloses) {
    qputenv("KALINDO_DAILY_LIMIT", "1");
    bool rested = false, nextRound = false;
    kit::setRestAction([&] { rested = true; });
    const kit::ActivityInfo info{"limit_test", "认识动物", "rèn shi dòng wù"};
    kit::Activity a(info);
    a.show();
    m_now += 90;
    EXPECT_TRUE(kit::timeForARest());
    a.roundFinished(2, &a, [&] { nextRound = true; });
    // The board of the round's stars first; no rest while it shows.
    EXPECT_FALSE(rested);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rested; }, 20000));
    EXPECT_FALSE(nextRound) << "no new round after the rest";
    EXPECT_FALSE(a.isVisible());
    auto* label = qobject_cast<QLabel*>(a.page());
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QStringLiteral("休息")));
    // The round was written before the rest.
    EXPECT_EQ(kit::Record::shared().rounds(0, m_now + 10).size(), 1u);
}

TEST_F(TimeLimitTest, AnActivityOpenedAfterTheLimitSaysSoAtOnce) {
    qputenv("KALINDO_DAILY_LIMIT", "5");
    play("a", 6 * 60);
    bool rested = false, setUp = false;
    kit::setRestAction([&] { rested = true; });
    kit::runActivity({"late_test", "认识动物", "rèn shi dòng wù"}, [&](kit::Activity&) { setUp = true; });
    EXPECT_TRUE(setUp);
    EXPECT_TRUE(rested);
}

}  // namespace
