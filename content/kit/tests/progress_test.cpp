// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered progress: a restart reads back what was saved, a damaged file means a fresh start, and a
// writer killed in the middle of saving never leaves a file that cannot be read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <csignal>

#include "kit/progress.h"

namespace {

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    }
    void writeRaw(const QString& id, const QByteArray& bytes) {
        QDir().mkpath(kit::Progress::directory());
        QFile file(kit::Progress(id).path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir m_home;
};

TEST_F(ProgressTest, SurvivesARestart) {
    {
        kit::Progress p("ktrws_rsdw");
        EXPECT_EQ(p.level(), 1);
        EXPECT_EQ(p.stars(), 0);
        p.setLevel(3);
        p.addStars(7);
        p.extra().insert("missed", QJsonArray{"小狗", "小猫"});
        ASSERT_TRUE(p.save());
    }
    kit::Progress again("ktrws_rsdw");
    EXPECT_EQ(again.level(), 3);
    EXPECT_EQ(again.stars(), 7);
    EXPECT_EQ(again.extra().value("missed").toArray().size(), 2);
    EXPECT_EQ(again.path(), m_home.path() + "/kalindo/progress/ktrws_rsdw.json");
    // Another activity's progress is its own.
    EXPECT_EQ(kit::Progress("ktrws_rsys").level(), 1);
}

TEST_F(ProgressTest, ADamagedFileIsAFreshStart) {
    kit::Progress good("sample");
    good.setLevel(4);
    good.addStars(12);
    ASSERT_TRUE(good.save());
    QFile saved(good.path());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray whole = saved.readAll();

    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", whole.left(whole.size() / 2)},
        {"garbage", QByteArray("\x00\xff\xfe garbage \x01", 14)},
        {"an array", "[1, 2, 3]"},
        {"wrong types", R"({"level": "high", "stars": [], "extra": 5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writeRaw("sample", c.bytes);
        kit::Progress p("sample");
        EXPECT_EQ(p.level(), 1);
        EXPECT_EQ(p.stars(), 0);
        EXPECT_TRUE(p.extra().isEmpty());
        // And it can be saved over.
        p.addStars(1);
        EXPECT_TRUE(p.save());
        EXPECT_EQ(kit::Progress("sample").stars(), 1);
    }
}

TEST_F(ProgressTest, OutOfRangeValuesAreClamped) {
    writeRaw("sample", R"({"level": -4, "stars": -10})");
    kit::Progress p("sample");
    EXPECT_EQ(p.level(), 1);
    EXPECT_EQ(p.stars(), 0);
}

TEST_F(ProgressTest, AnIdCannotLeaveTheFolder) {
    const QString path = kit::Progress("../../etc/x y").path();
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(kit::Progress::directory()).absolutePath());
}

// A child saves in a tight loop, alternating a small and a large file; it is killed at a different
// moment each time. Whatever moment the kill hits, the file left must be one whole version.
TEST_F(ProgressTest, AWriteKilledMidwayLeavesTheOldFileReadable) {
    kit::Progress first("killed");
    first.setLevel(2);
    ASSERT_TRUE(first.save());
    const QString big(20000, QChar(u'星'));
    for (int attempt = 0; attempt < 24; ++attempt) {
        SCOPED_TRACE(attempt);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            kit::Progress p("killed");
            for (int i = 0;; ++i) {
                p.setLevel(2 + i % 2);
                p.extra().insert("payload", i % 2 ? big : QString());
                p.save();
            }
        }
        usleep(2000 + attempt * 1500);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        QFile file(first.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << qPrintable(error.errorString());
        const int level = doc.object().value("level").toInt();
        EXPECT_TRUE(level == 2 || level == 3) << level;
        // The level and its payload belong to the same version.
        EXPECT_EQ(doc.object().value("extra").toObject().value("payload").toString().size(),
                  level == 3 ? big.size() : 0);
    }
    // Killed writers' temporary files do not pile up: the next save removes them.
    ASSERT_TRUE(first.save());
    EXPECT_EQ(QDir(kit::Progress::directory()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("killed.json")});
}

}  // namespace
