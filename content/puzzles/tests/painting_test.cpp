// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

#include "painting.h"

using namespace zlkfs::painting;

namespace {

QImage drawing() {
    QImage img(320, 240, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 40, 90), 9, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(10, 10, 300, 220);
    p.setBrush(QColor(30, 160, 250));
    p.drawEllipse(QPointF(200, 80), 40, 30);
    return img;
}

}  // namespace

TEST(Painting, UndoRedo) {
    History h(3);
    QImage pic(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < 5; ++i) {
        pic.fill(qRgb(i * 10, 0, 0));
        if (i < 4) h.remember(pic);
    }
    // Only the last three changes are kept.
    EXPECT_TRUE(h.undo(pic));
    EXPECT_EQ(pic.pixel(0, 0), qRgb(30, 0, 0));
    EXPECT_TRUE(h.undo(pic));
    EXPECT_TRUE(h.undo(pic));
    EXPECT_EQ(pic.pixel(0, 0), qRgb(10, 0, 0));
    EXPECT_FALSE(h.undo(pic));
    EXPECT_EQ(pic.pixel(0, 0), qRgb(10, 0, 0));
    EXPECT_TRUE(h.redo(pic));
    EXPECT_TRUE(h.redo(pic));
    EXPECT_TRUE(h.redo(pic));
    EXPECT_EQ(pic.pixel(0, 0), qRgb(40, 0, 0));
    EXPECT_FALSE(h.redo(pic));
    // A new change after an undo drops what could be redone.
    h.undo(pic);
    h.remember(pic);
    EXPECT_FALSE(h.canRedo());
}

TEST(Painting, SavedPictureOpensAgainPixelForPixel) {
    QTemporaryDir home;
    const QString folder = home.path() + "/Pictures/Kalindo";  // missing: made on the first save
    const QImage pic = drawing();
    const Saved first = save(pic, folder, "画画");
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    const Saved second = save(pic, folder, "画画");
    ASSERT_TRUE(second.ok);
    EXPECT_NE(first.path, second.path) << "a second save never overwrites the first";
    const QImage back(first.path);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), pic.size());
    EXPECT_EQ(back.convertToFormat(QImage::Format_RGB32), pic);
    EXPECT_EQ(savedPictures(folder).size(), 2);
    EXPECT_TRUE(savedPictures(folder).contains(first.path));
}

TEST(Painting, UnwritableFoldersAreReportedAndThePictureKept) {
    QTemporaryDir home;
    // A file where the folder should be; a folder the user may not write into (as root, whom file
    // modes do not stop, a folder of the kernel's that takes no new files).
    QFile blocker(home.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString readOnly = home.path() + "/readonly";
    QDir().mkpath(readOnly);
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
    if (geteuid() == 0) readOnly = "/proc/self";
    for (const QString& folder : {home.path() + "/file/Kalindo", readOnly}) {
        SCOPED_TRACE(folder.toStdString());
        const QImage pic = drawing();
        const Saved result = save(pic, folder, "画画");
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(folder)) << result.message.toStdString();
        EXPECT_TRUE(result.message.contains("图画还在")) << "the parent learns the picture is not lost";
        EXPECT_EQ(pic, drawing());
    }
    QFile::setPermissions(home.path() + "/readonly", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Painting, PicturesFolderFollowsTheDesktopsChoice) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toUtf8());
    // No choice made: ~/Pictures.
    EXPECT_EQ(picturesFolder(), home.path() + "/Pictures/Kalindo");
    QDir().mkpath(home.path() + "/config");
    QFile dirs(home.path() + "/config/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_PICTURES_DIR=\"$HOME/图片\"\n");
    dirs.close();
    EXPECT_EQ(picturesFolder(), home.path() + "/图片/Kalindo");
    qputenv("HOME", oldHome);
    if (oldConfig.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

// A link planted in the pictures folder, dangling at a file outside it, under the very names a save
// picks: the save passes them over and the file outside is never made.
TEST(Painting, APlantedDanglingLinkIsNeverWrittenThrough) {
    QTemporaryDir home;
    const QString folder = home.path() + "/Kalindo";
    const QString outside = home.path() + "/outside";
    QDir().mkpath(folder);
    QDir().mkpath(outside);
    // Every name the next few seconds could give, plain and numbered.
    const QDateTime now = QDateTime::currentDateTime();
    for (int s = 0; s < 5; ++s) {
        const QString base = "画画" + now.addSecs(s).toString("-yyyyMMdd-HHmmss");
        for (int n = 1; n <= 3; ++n) {
            const QString name = base + (n == 1 ? QString(".png") : QStringLiteral("-%1.png").arg(n));
            ASSERT_TRUE(QFile::link(outside + "/" + name, folder + "/" + name));
        }
    }
    const Saved saved = save(drawing(), folder, "画画");
    ASSERT_TRUE(saved.ok) << saved.message.toStdString();
    EXPECT_TRUE(QDir(outside).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty())
        << "a file was made through the link";
    EXPECT_FALSE(QFileInfo(saved.path).isSymLink());
    EXPECT_EQ(loadPicture(saved.path).convertToFormat(QImage::Format_RGB32), drawing());
}

// The gallery lists regular pictures only, and opens none that is a planted giant.
TEST(Painting, TheGalleryRefusesLinksFifosAndGiants) {
    QTemporaryDir home;
    const QString folder = home.path() + "/Kalindo";
    const Saved real = save(drawing(), folder, "画画");
    ASSERT_TRUE(real.ok);
    QTemporaryDir elsewhere;
    QFile::copy(real.path, elsewhere.path() + "/secret.png");
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/secret.png", folder + "/link.png"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + "/fifo.png").constData(), 0600), 0);
    QDir().mkpath(folder + "/folder.png");
    EXPECT_EQ(savedPictures(folder), QStringList{real.path});
    // Opened by name all the same, none of them reads (the FIFO would wait for ever).
    EXPECT_TRUE(loadPicture(folder + "/fifo.png").isNull());
    EXPECT_TRUE(loadPicture(folder + "/folder.png").isNull());
    // A PNG whose header claims 60000 x 60000 pixels (14 GB unpacked).
    QImage small(8, 8, QImage::Format_RGB32);
    small.fill(Qt::red);
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        small.save(&buffer, "PNG");
    }
    const char giant[8] = {0, 0, char(0xEA), char(0x60), 0, 0, char(0xEA), char(0x60)};
    png.replace(16, 8, QByteArray(giant, 8));  // IHDR's width and height (the CRC no longer matches)
    QFile f(folder + "/giant.png");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    EXPECT_TRUE(loadPicture(folder + "/giant.png").isNull());
    // A thumbnail comes small.
    const QImage thumb = loadPicture(real.path, QSize(200, 200));
    EXPECT_LE(thumb.width(), 200);
    EXPECT_LE(thumb.height(), 200);
    EXPECT_FALSE(thumb.isNull());
}
