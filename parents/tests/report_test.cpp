// SPDX-License-Identifier: GPL-3.0-or-later
// The parents' program: the report from a recorded week, its HTML and PDF, the settings written back
// with the program's own keys and rules, and nothing changed without the grown-up's sum.
#include <gtest/gtest.h>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>

#include "app/preferences.h"
#include "kit/record.h"
#include "kit/time_limit.h"
#include "report.h"
#include "window.h"

namespace {

// Monday 2026-06-01 to Sunday 2026-06-07.
const QDate kMonday(2026, 6, 1);

class ParentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + "/data"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + "/config"));
        QDir().mkpath(m_home.path() + "/etc");
        SetSystemConfigDirectoryForTests((m_home.path() + "/etc").toStdString());
        m_now = QDateTime(kMonday, QTime(8, 0)).toSecsSinceEpoch();
        kit::Record::setClock([this] { return m_now; });
    }
    void TearDown() override { kit::Record::setClock({}); }
    // A week: Monday 10 minutes of initials, Wednesday 5 of animals, Sunday 20 of initials. The
    // initial "b" is answered right four times, "d" wrong three times of four.
    void recordWeek() {
        kit::Record& r = kit::Record::shared();
        auto at = [](int day, int hour) {
            return QDateTime(kMonday.addDays(day), QTime(hour, 0)).toSecsSinceEpoch();
        };
        ASSERT_TRUE(r.writeRound({"ywxxs_cxsm", "", at(0, 17), at(0, 17) + 600, 1, 8, 3, 2, true},
                                 {{"b", true}, {"b", true}, {"d", false}, {"d", false}}));
        ASSERT_TRUE(r.writeRound({"ktrws_rsdw", "", at(2, 18), at(2, 18) + 300, 1, 10, 0, 3, true},
                                 {{"小狗", true}}));
        ASSERT_TRUE(r.writeRound({"ywxxs_cxsm", "", at(6, 9), at(6, 9) + 1200, 2, 9, 1, 3, true},
                                 {{"b", true}, {"b", true}, {"d", true}, {"d", false}}));
        // The week after does not count.
        ASSERT_TRUE(r.writeRound({"ktrws_rsdw", "", at(7, 9), at(7, 9) + 900, 1, 10, 0, 3, true}, {}));
    }
    QTemporaryDir m_home;
    qint64 m_now = 0;
};

TEST_F(ParentsTest, TheReportOfARecordedWeek) {
    recordWeek();
    const parents::Summary s = parents::summarize(kit::Record::shared(), kMonday, kMonday.addDays(6));
    EXPECT_EQ(s.seconds, 2100);
    EXPECT_EQ(s.rounds, 3);
    EXPECT_EQ(s.stars, 8);
    EXPECT_EQ(s.secondsBySubject.at("语文学习"), 1800);
    EXPECT_EQ(s.secondsBySubject.at("看图识物"), 300);
    ASSERT_EQ(s.secondsByDay.size(), 7u);
    EXPECT_EQ(s.secondsByDay[0].second, 600);
    EXPECT_EQ(s.secondsByDay[1].second, 0);
    EXPECT_EQ(s.secondsByDay[6].second, 1200);
    ASSERT_EQ(s.activities.size(), 2u);
    EXPECT_EQ(s.activities[0].title, "初学声母");
    EXPECT_EQ(s.activities[0].rounds, 2);
    EXPECT_EQ(s.activities[0].stars, 5);
    EXPECT_EQ(s.activities[0].wrong, 4);
    EXPECT_EQ(s.mastered, QStringList{"b（初学声母）"});
    EXPECT_EQ(s.oftenMissed, QStringList{"d（初学声母）"});
    EXPECT_FALSE(s.saveFailed);

    // One day only.
    const parents::Summary wednesday =
        parents::summarize(kit::Record::shared(), kMonday.addDays(2), kMonday.addDays(2));
    EXPECT_EQ(wednesday.seconds, 300);
    EXPECT_EQ(wednesday.rounds, 1);

    const QString html = parents::reportHtml(s);
    for (const char* part : {"学习报告", "初学声母", "认识动物", "35 分", "d（初学声母）"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(part))) << part;
    const QString htmlFile = m_home.path() + "/week.html";
    ASSERT_TRUE(parents::writeHtml(s, htmlFile));
    QFile h(htmlFile);
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(h.readAll()), html);
    const QString pdfFile = m_home.path() + "/week.pdf";
    ASSERT_TRUE(parents::writePdf(s, pdfFile));
    QFile pdf(pdfFile);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 2000);
    // The window's three charts (subjects, days, activities) are drawn in it too.
    EXPECT_EQ(bytes.count("/Subtype /Image"), 3) << "images in the PDF";
}

TEST_F(ParentsTest, GamesAreShownInsideTheirActivity) {
    kit::Record& r = kit::Record::shared();
    auto at = [](int day, int hour) {
        return QDateTime(kMonday.addDays(day), QTime(hour, 0)).toSecsSinceEpoch();
    };
    // 数学乐园: two clock rounds and one money round; the clock's level kept at 2, the money's none.
    ASSERT_TRUE(r.writeRound({"sxxxs_sxly", "认钟表", at(0, 9), at(0, 9) + 240, 1, 10, 2, 3, true},
                             {{"3:00", true}, {"3:00", true}, {"3:00", true}, {"6:30", false}}));
    ASSERT_TRUE(r.writeRound({"sxxxs_sxly", "认钟表", at(1, 9), at(1, 9) + 180, 2, 9, 4, 2, true}, {}));
    ASSERT_TRUE(r.writeRound({"sxxxs_sxly", "认钱币", at(1, 10), at(1, 10) + 120, 1, 10, 0, 3, true}, {}));
    // A round of the activity as a whole (no game) counts for the activity only.
    ASSERT_TRUE(r.writeRound({"sxxxs_sxly", "", at(2, 9), at(2, 9) + 60, 1, 5, 0, 1, true}, {}));
    kit::Standing clock;
    clock.level = clock.highest = 2;
    ASSERT_TRUE(r.saveStanding("sxxxs_sxly", "认钟表", clock));

    const parents::Summary s = parents::summarize(r, kMonday, kMonday.addDays(6));
    ASSERT_EQ(s.activities.size(), 1u);
    const parents::ActivityLine& a = s.activities[0];
    EXPECT_EQ(a.title, "数学乐园");
    EXPECT_EQ(a.rounds, 4);
    EXPECT_EQ(a.stars, 9);
    EXPECT_EQ(a.seconds, 600);
    const struct {
        const char* name;
        qint64 seconds;
        int rounds, stars, right, wrong, highest;
    } games[] = {
        {"认钟表", 420, 2, 5, 19, 6, 2},
        {"认钱币", 120, 1, 3, 10, 0, 0},
    };
    ASSERT_EQ(a.games.size(), std::size(games));
    for (size_t i = 0; i < std::size(games); ++i) {
        SCOPED_TRACE(games[i].name);
        const parents::GameLine& g = a.games[i];
        EXPECT_EQ(g.name, QString::fromUtf8(games[i].name));
        EXPECT_EQ(g.seconds, games[i].seconds);
        EXPECT_EQ(g.rounds, games[i].rounds);
        EXPECT_EQ(g.stars, games[i].stars);
        EXPECT_EQ(g.right, games[i].right);
        EXPECT_EQ(g.wrong, games[i].wrong);
        EXPECT_EQ(g.highest, games[i].highest);
    }
    // Items kept per game are labelled with their game.
    EXPECT_EQ(s.mastered, QStringList{"3:00（数学乐园·认钟表）"});
    const QString table = parents::activityTableHtml(s);
    for (const char* part : {"数学乐园", "· 认钟表", "· 认钱币", "第 2 关", "7 分"})
        EXPECT_TRUE(table.contains(QString::fromUtf8(part))) << part;
    EXPECT_TRUE(parents::reportHtml(s).contains(table));
    // The window shows the same table.
    parents::Window w([] { return false; }, kMonday);
    auto* shown = w.findChild<QLabel*>("activities");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->text().contains(QString::fromUtf8("· 认钟表")));
}

TEST(Duration, NoneLessThanAMinuteMinutesAndHours) {
    const struct {
        qint64 seconds;
        const char* words;
    } cases[] = {{0, "0 分"},  {-5, "0 分"},    {1, "不到 1 分"},      {59, "不到 1 分"},
                 {60, "1 分"}, {3599, "59 分"}, {3600, "1 小时 0 分"}, {3900, "1 小时 5 分"}};
    for (const auto& c : cases)
        EXPECT_EQ(parents::duration(c.seconds), QString::fromUtf8(c.words)) << c.seconds;
}

TEST(ChartAxis, WholeRoundStepsAndAtMostFiveOfThem) {
    const struct {
        double largest, step;
    } cases[] = {{0, 1},  {0.4, 1}, {1, 1},   {2.2, 1},  {5, 1},    {5.1, 2},   {9.9, 2},   {10.5, 5},
                 {25, 5}, {26, 10}, {99, 20}, {101, 50}, {250, 50}, {251, 100}, {1440, 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.largest);
        const double step = parents::axisStep(c.largest);
        EXPECT_EQ(step, c.step);
        EXPECT_LE(std::ceil(c.largest / step), 5);
    }
}

TEST_F(ParentsTest, AFailedSaveIsShownToTheParent) {
    kit::Record& r = kit::Record::shared();
    ASSERT_TRUE(r.setMeta("failed_save", QString::number(m_now)));
    EXPECT_TRUE(parents::summarize(r, kMonday, kMonday).saveFailed);
    EXPECT_TRUE(parents::reportHtml(parents::summarize(r, kMonday, kMonday)).contains("没能保存"));
}

TEST_F(ParentsTest, ADamagedRecordSetAsideIsShownToTheParent) {
    const QString path = kit::Record::defaultPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    const parents::Summary s = parents::summarize(kit::Record::shared(), kMonday, kMonday);
    EXPECT_TRUE(s.setAside.startsWith(path + ".set-aside-")) << qPrintable(s.setAside);
    EXPECT_TRUE(QFileInfo::exists(s.setAside));
}

TEST_F(ParentsTest, TheSettingsAreWrittenWithTheProgramsKeysAndKeepOtherLines) {
    const QString user = m_home.path() + "/config/kalindo/kalindo.conf";
    QDir().mkpath(QFileInfo(user).absolutePath());
    {
        QFile f(user);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("; a parent's note\n[kalindo]\nmusic = off ; naps\nfuture_key = 7\n[other]\nmusic = keep\n");
    }
    Preferences p = ReadPreferencesFiles();
    EXPECT_FALSE(p.musicAtStart);
    p.musicAtStart = true;
    p.musicVolume = 40;
    p.kiosk = true;
    p.dailyLimitMinutes = 45;
    ASSERT_TRUE(WriteUserPreferences(p));
    const Preferences back = ReadPreferencesFiles();
    EXPECT_TRUE(back.musicAtStart);
    EXPECT_EQ(back.musicVolume, 40);
    EXPECT_TRUE(back.kiosk);
    EXPECT_EQ(back.dailyLimitMinutes, 45);
    QFile f(user);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.startsWith("; a parent's note\n[kalindo]\n"));
    EXPECT_TRUE(text.contains("future_key = 7"));
    EXPECT_TRUE(text.contains("[other]\nmusic = keep\n"));
    EXPECT_EQ(text.count("\nmusic ="), 2) << qPrintable(text);
    // The limit read as the program reads it: out-of-range values brought into 0..1440.
    {
        QFile w(user);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly));
        w.write("[kalindo]\ndaily_limit = 5000\n");
    }
    EXPECT_EQ(ReadPreferencesFiles().dailyLimitMinutes, 1440);
}

TEST_F(ParentsTest, NothingChangesWithoutTheSum) {
    const QString user = m_home.path() + "/config/kalindo/kalindo.conf";
    bool answer = false;
    int asked = 0;
    parents::Window w(
        [&] {
            ++asked;
            return answer;
        },
        kMonday);
    EXPECT_FALSE(w.saveSettings());
    EXPECT_FALSE(QFileInfo::exists(user));
    EXPECT_FALSE(w.addTimeToday(15));
    EXPECT_EQ(kit::extraMinutesFor(kMonday), 0);
    answer = true;
    EXPECT_TRUE(w.saveSettings());
    EXPECT_TRUE(QFileInfo::exists(user));
    EXPECT_TRUE(w.addTimeToday(15));
    EXPECT_EQ(kit::extraMinutesFor(kMonday), 15);
    EXPECT_EQ(asked, 4);
}

// The window and the PDF draw the same overview charts, for the span shown.
TEST_F(ParentsTest, TheOverviewChartsFollowTheSpan) {
    recordWeek();
    const struct {
        const char* name;
        QDate from, to;
        QStringList titles;
        QStringList firstDays;  // the per-day chart's first categories, where there is one
    } cases[] = {
        {"a week",
         kMonday,
         kMonday.addDays(6),
         {"各科时间（分钟）", "每天的时间（分钟）", "各个活动的轮数和星星"},
         {"周一", "周二"}},
        {"a day with play", kMonday, kMonday, {"各科时间（分钟）", "各个活动的轮数和星星"}, {}},
        {"a day without play", kMonday.addDays(1), kMonday.addDays(1), {}, {}},
        {"ten days",
         kMonday,
         kMonday.addDays(9),
         {"各科时间（分钟）", "每天的时间（分钟）", "各个活动的轮数和星星"},
         {"6/1", "6/2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<QChart*> charts =
            parents::overviewCharts(parents::summarize(kit::Record::shared(), c.from, c.to));
        QStringList titles;
        for (QChart* chart : charts) titles << chart->title();
        EXPECT_EQ(titles, c.titles);
        for (QChart* chart : charts) {
            if (!chart->title().startsWith(QStringLiteral("每天的时间"))) continue;
            auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
            ASSERT_NE(axis, nullptr);
            EXPECT_EQ(axis->categories().mid(0, 2), c.firstDays);
        }
        qDeleteAll(charts);
    }
}

TEST_F(ParentsTest, TheWindowShowsTheWeekAndTheDay) {
    recordWeek();
    parents::Window w([] { return false; }, kMonday.addDays(3));
    EXPECT_EQ(w.from(), kMonday);
    EXPECT_EQ(w.to(), kMonday.addDays(6));
    w.showDay(kMonday.addDays(2));
    EXPECT_EQ(w.from(), w.to());
    w.show();
    QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
