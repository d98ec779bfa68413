// SPDX-License-Identifier: GPL-3.0-or-later
// 打地鼠's page as a HiDPI screen shows it: opened through the module's own entry at scale 2 and
// photographed, its bottom strip is bare grass (the holes' rims keep clear of the edge) and its top
// strip bare sky (no cloud cut in half by the header above the page).
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <functional>

#include "kit/activity.h"

namespace {

int argc = 1;
char name[] = "puzzles_moles_page_test";
char* argv[] = {name, nullptr};

bool near(QRgb c, QRgb want, int within) {
    return std::abs(qRed(c) - qRed(want)) <= within && std::abs(qGreen(c) - qGreen(want)) <= within &&
           std::abs(qBlue(c) - qBlue(want)) <= within;
}

// Rows [from, to) of `shot` (logical units) with a pixel that `hit` accepts, as "y@x", or empty.
QString firstHit(const QImage& shot, double dpr, int from, int to, const std::function<bool(QRgb)>& hit) {
    for (int y = static_cast<int>(from * dpr); y < static_cast<int>(to * dpr) && y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if (hit(shot.pixel(x, y))) return QStringLiteral("%1@%2").arg(y / dpr).arg(x / dpr);
    return {};
}

}  // namespace

TEST(MolesPage, AtScaleTwoTheHolesKeepClearOfTheEdgeAndTheCloudsOfTheHeader) {
    // A home of its own: the round's level and stars go to a record nobody else reads.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qputenv(var, QFile::encodeName(home.path() + "/" + var));
    qputenv("QT_SCALE_FACTOR", "2");
    if (!qApp) new QApplication(argc, argv);
    const QString file = qEnvironmentVariable("KALINDO_RUN_DIR") + QStringLiteral("/dds.dll");
    void* library = dlopen(QFile::encodeName(file).constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto run = reinterpret_cast<void (*)()>(dlsym(library, "zlkfs_dds"));
    ASSERT_NE(run, nullptr) << dlerror();
    QImage shot;
    double dpr = 0;
    int height = 0;
    QTimer::singleShot(0, [&] {
        kit::Activity* a = nullptr;
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 10000) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* act = qobject_cast<kit::Activity*>(w); act && act->isVisible() && act->page())
                    a = act;
            if (a && a->page()->isVisible()) break;
            QTest::qWait(20);
        }
        if (!a) {
            ADD_FAILURE() << "the meadow did not open";
            return;
        }
        // Before the first mole comes up (the page waits a calm moment), so that only the meadow,
        // its holes and its clouds are there.
        QTest::qWait(200);
        const QPixmap grab = a->page()->grab();
        dpr = grab.devicePixelRatio();
        height = a->page()->height();
        shot = grab.toImage();
        a->reject();
    });
    run();
    ASSERT_FALSE(shot.isNull());
    ASSERT_EQ(dpr, 2.0);
    const QRgb rim = qRgb(0x6D, 0x4C, 0x41), hole = qRgb(0x3E, 0x27, 0x23);
    const QString earth = firstHit(shot, dpr, height - 20, height,
                                   [&](QRgb c) { return near(c, rim, 24) || near(c, hole, 24); });
    EXPECT_TRUE(earth.isEmpty()) << "a hole within 20 units of the bottom edge, at " << earth.toStdString();
    // The sky at the top is a clear blue; a cloud is all but white.
    const QString cloud = firstHit(shot, dpr, 0, 12, [](QRgb c) { return qRed(c) > 215 && qGreen(c) > 235; });
    EXPECT_TRUE(cloud.isEmpty()) << "a cloud at the page's top edge, cut by the header, at "
                                 << cloud.toStdString();
}
