// SPDX-License-Identifier: GPL-3.0-or-later
// 少儿涂色 keeps each page as the child left it, in a file of the user's data folder. That folder can
// hold anything a planted link points at: the page is opened through the module's real entry, coloured
// with a press as a child would, closed, and the kept file must be a picture of its own, with whatever a
// link pointed at left as it was.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "kit/progress.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

QString firstPicture() {
    QFile f(qEnvironmentVariable("KALINDO_DATA_DIR") + QStringLiteral("/zlkfs/pages.json"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QJsonArray pages =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("pages")).toArray();
    return pages.isEmpty() ? QString() : pages.first().toObject().value(QStringLiteral("picture")).toString();
}

QDialog* openActivity() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

// Opens the activity, presses the first page of the chooser, presses the bare paper in the top left
// corner of the canvas (the first pot, red, is chosen) and closes the activity. `pressed` says whether
// both presses reached a page.
void colourFirstPage(bool* pressed) {
    const QString file = qEnvironmentVariable("KALINDO_RUN_DIR") + QStringLiteral("/sets.dll");
    void* library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)()>(dlsym(library, "zlkfs_sets"));
    ASSERT_NE(entry, nullptr);
    *pressed = false;
    int step = 0, ticks = 0;
    QPointer<QWidget> chooser;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        QDialog* activity = openActivity();
        if (!activity) return;
        if (++ticks > 200) {  // something is wrong: do not hold the suite
            activity->reject();
            return;
        }
        // The stage's page: the deepest widget under a point low in the middle (the pages have no
        // children there).
        QWidget* page = activity->childAt(QPoint(activity->width() / 2, activity->height() - 40));
        if (!page || page == activity) return;
        if (step == 0 && ticks > 3) {
            // The chooser's first cell: nine to a row, centred, 92 wide, 16 from the top.
            const QPoint cell((page->width() - 9 * 92) / 2 + 46, 16 + 46);
            QTest::mouseClick(page, Qt::LeftButton, {}, cell);
            chooser = page;
            step = 1;
        } else if (step == 1 && (chooser.isNull() || page != chooser.data())) {
            // The colouring page: its canvas is 540 square, 20 from the left, centred down the stage.
            const QPoint paper(20 + 6, (page->height() - 540) / 2 + 6);
            QTest::mouseClick(page, Qt::LeftButton, {}, paper);
            *pressed = true;
            step = 2;
        } else if (step == 2) {
            activity->reject();
        }
    });
    driver.start(40);
    entry();
    driver.stop();
    dlclose(library);
}

struct Planted {
    const char* what;
    bool linkAtKept;    // a link in the kept file's place
    bool linkAtPart;    // a link where the writer puts its new file first
    bool targetExists;  // the link points at an existing file (else it dangles)
};

class ColouringKept : public ::testing::TestWithParam<Planted> {
protected:
    static void SetUpTestSuite() {
        if (!qApp) new QApplication(argc, argv);
    }
};

TEST_P(ColouringKept, TheKeptPageIsAFileOfItsOwn) {
    const Planted planted = GetParam();
    const QString picture = firstPicture();
    ASSERT_FALSE(picture.isEmpty());
    const QString folder = QDir::cleanPath(kit::Progress::directory() + QStringLiteral("/../colouring"));
    const QString kept = folder + QLatin1Char('/') + picture + QStringLiteral(".png");
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile::remove(kept);
    QFile::remove(kept + QStringLiteral(".part"));
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/outside.png");
    const QByteArray before = "not a picture of the child's";
    if (planted.targetExists) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    if (planted.linkAtKept) ASSERT_TRUE(QFile::link(target, kept));
    if (planted.linkAtPart) ASSERT_TRUE(QFile::link(target, kept + QStringLiteral(".part")));

    bool pressed = false;
    colourFirstPage(&pressed);
    ASSERT_TRUE(pressed) << "the presses did not reach the pages";

    // Whatever the link pointed at is as it was.
    if (planted.targetExists) {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
    } else {
        EXPECT_FALSE(QFileInfo::exists(target)) << "a file was made where the link pointed";
    }
    // The kept page is a regular file, the coloured page, with no part left beside it.
    struct stat info;
    ASSERT_EQ(::lstat(QFile::encodeName(kept).constData(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_NE(::lstat(QFile::encodeName(kept + QStringLiteral(".part")).constData(), &info), 0);
    const QImage page(kept, "PNG");
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(page.size(), QSize(540, 540));
    EXPECT_EQ(page.pixelColor(6, 6), QColor(0xE5, 0x39, 0x35))
        << "the red of the first pot, where it was pressed";
    QFile::remove(kept);
}

INSTANTIATE_TEST_SUITE_P(Links, ColouringKept,
                         ::testing::Values(Planted{"nothing planted", false, false, false},
                                           Planted{"a link to a file", true, false, true},
                                           Planted{"a dangling link", true, false, false},
                                           Planted{"a link at the part", false, true, true},
                                           Planted{"a dangling link at the part", false, true, false}),
                         [](const auto& info) {
                             std::string n;
                             for (const char* c = info.param.what; *c; ++c)
                                 n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return n;
                         });

}  // namespace
