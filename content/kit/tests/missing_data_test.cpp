// SPDX-License-Identifier: GPL-3.0-or-later
// Without its data files (pinyin tables missing, the picture file damaged) nothing crashes: pictures
// are null, the dictionary knows no characters, and the voice still reads pinyin it is given.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "kit/pictures.h"
#include "kit/pinyin.h"
#include "kit/voice.h"

namespace {

TEST(MissingData, NothingCrashes) {
    EXPECT_FALSE(kit::hasPicture(QStringLiteral("dog-face")));
    EXPECT_TRUE(kit::picture(QStringLiteral("dog-face"), 64, 1).isNull());
    EXPECT_TRUE(kit::pictureNames().isEmpty());
    EXPECT_EQ(kit::pinyin::of(QStringLiteral("小狗")), QString());
    EXPECT_FALSE(kit::pinyin::covers(QStringLiteral("小狗")));
    EXPECT_EQ(kit::pinyin::marked(QStringLiteral("gou3")), QStringLiteral("gǒu"));
    EXPECT_TRUE(kit::voice().synthesize({kit::zh(QStringLiteral("小狗"))}).samples.empty());
    EXPECT_FALSE(kit::voice()
                     .synthesize({kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu"))})
                     .samples.empty());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    // A picture file cut off in its header, and no pinyin folder at all.
    QDir().mkpath(dir.filePath(QStringLiteral("noto")));
    QFile damaged(dir.filePath(QStringLiteral("noto/pictures.dat")));
    if (!damaged.open(QIODevice::WriteOnly) ||
        damaged.write("KALINDO-PICTURES 1 128 128 99999\ndog-face\t0\t") < 0)
        return 1;
    damaged.close();
    qputenv("KALINDO_DATA_DIR", QFile::encodeName(dir.path()));
    return RUN_ALL_TESTS();
}
