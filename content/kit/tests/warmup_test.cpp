// SPDX-License-Identifier: GPL-3.0-or-later
// The first activity window reads the picture index and the dictionary on a thread of its own and
// starts the voice. Asked for at once from the GUI thread, in a race with that reader, everything
// gives what it gives without it; and the program still ends cleanly with the reader started.
// A program of its own: the read-ahead happens once per process.
#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "kit/activity.h"
#include "kit/pictures.h"
#include "kit/pinyin.h"
#include "kit/voice.h"

namespace {

QImage pixels(const QPixmap& pixmap) {
    QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    return image;
}

TEST(WarmUp, FirstWindowReadsAheadWithoutChangingResults) {
    const kit::ActivityInfo info{"kit_warmup_test", "认识动物", "rèn shi dòng wù"};
    kit::Activity activity(info);

    // Straight away, while the reader is still at the index or the renderer.
    const QPixmap early = kit::picture(QStringLiteral("dog-face"), 64, 1);
    ASSERT_FALSE(early.isNull());
    EXPECT_EQ(early.size(), QSize(64, 64));
    EXPECT_TRUE(kit::hasPicture(QStringLiteral("red-apple")));
    EXPECT_FALSE(kit::hasPicture(QStringLiteral("no-such-picture")));
    const QStringList names = kit::pictureNames();
    EXPECT_GT(names.size(), 3000);
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(kit::pinyin::of(QStringLiteral("小狗跑")), QStringLiteral("xiǎo gǒu pǎo"));

    // Once the reader is surely done: the same 64 pixels, drawn anew (another cache key), are the
    // same picture.
    QTest::qWait(300);
    const QPixmap later = kit::picture(QStringLiteral("dog-face"), 32, 2);
    ASSERT_EQ(later.size(), QSize(64, 64));
    EXPECT_EQ(pixels(early), pixels(later));

    // The voice was started by the window: the first thing said is heard and ends by itself.
    QSignalSpy started(&kit::voice(), &kit::Voice::started);
    QSignalSpy finished(&kit::voice(), &kit::Voice::finished);
    activity.instruct({kit::zh(QStringLiteral("小狗"), QStringLiteral("xiǎo gǒu"))});
    EXPECT_TRUE(finished.wait(5000));
    EXPECT_EQ(started.count(), 1);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
