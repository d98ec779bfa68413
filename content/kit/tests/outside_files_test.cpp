// SPDX-License-Identifier: GPL-3.0-or-later
// Files the kit reads from outside never hold it: a FIFO in place of the progress file, a data file, the
// picture pack or the pinyin tables is refused at once (a FIFO with no writer blocks a plain open() for
// ever, and with it the GUI thread). A watchdog ends the run if any read waits.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "kit/data.h"
#include "kit/pictures.h"
#include "kit/pinyin.h"
#include "kit/progress.h"

namespace {

QString g_dataDir;

void fifo(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0) << path.toStdString();
}

TEST(OutsideFiles, FifoProgressIsAFreshStart) {
    const QString path = kit::Progress(QStringLiteral("fifo")).path();
    fifo(path);
    kit::Progress p(QStringLiteral("fifo"));
    EXPECT_EQ(p.level(), 1);
    EXPECT_EQ(p.stars(), 0);
    EXPECT_TRUE(p.extra().isEmpty());
}

TEST(OutsideFiles, FifoDataFileIsDamagedNotWaitedOn) {
    fifo(g_dataDir + QStringLiteral("/cards/fifo.json"));
    QString error;
    EXPECT_FALSE(kit::data::read(QStringLiteral("cards/fifo.json"), &error));
    EXPECT_EQ(error, QStringLiteral("内容文件损坏：cards/fifo.json"));
    EXPECT_FALSE(kit::data::readJson(QStringLiteral("cards/fifo.json"), &error));
    // A folder is no file either; a missing one is missing.
    QDir().mkpath(g_dataDir + QStringLiteral("/cards/folder.json"));
    EXPECT_FALSE(kit::data::read(QStringLiteral("cards/folder.json"), &error));
    EXPECT_EQ(error, QStringLiteral("内容文件损坏：cards/folder.json"));
    EXPECT_FALSE(kit::data::read(QStringLiteral("cards/none.json"), &error));
    EXPECT_EQ(error, QStringLiteral("内容文件缺失：cards/none.json"));
}

TEST(OutsideFiles, FifoPicturePackAndPinyinTablesAreRefused) {
    // Made in main before anything could read them.
    EXPECT_EQ(kit::pictures::state(), kit::pictures::State::Damaged);
    EXPECT_EQ(kit::pictures::problem(), QStringLiteral("内容文件损坏：noto/pictures.dat"));
    EXPECT_TRUE(kit::picture(QStringLiteral("dog-face"), 64, 1).isNull());
    EXPECT_EQ(kit::pinyin::of(QStringLiteral("小狗")), QString());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    g_dataDir = dir.filePath(QStringLiteral("data"));
    for (const char* name :
         {"noto/pictures.dat", "pinyin/chars.tsv", "pinyin/phrases.tsv", "pinyin/corrections.tsv"}) {
        const QString path = g_dataDir + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) return 1;
    }
    qputenv("KALINDO_DATA_DIR", QFile::encodeName(g_dataDir));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    // A read that waits on a FIFO never returns: end the run rather than wait for ctest's timeout.
    ::alarm(60);
    return RUN_ALL_TESTS();
}
