// SPDX-License-Identifier: GPL-3.0-or-later
// The remembered progress: a restart reads back what was saved, a damaged old file means a fresh start.
// (A writer killed in the middle of saving: record_test.)
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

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

// An older version's file that cannot be read is a fresh start (and is set aside, see record_test).
TEST_F(ProgressTest, ADamagedFileIsAFreshStart) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"truncated", R"({"level": 4, "stars": 1)"},
        {"garbage", QByteArray("\x00\xff\xfe garbage \x01", 14)},
        {"an array", "[1, 2, 3]"},
        {"wrong types", R"({"level": "high", "stars": [], "extra": 5})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is a home of its own: the old files are read once, when the record is first opened.
        QTemporaryDir home;
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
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

}  // namespace
