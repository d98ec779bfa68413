// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QRegion>

#include "platform/window/scaled_host.h"

namespace {

using platform::presenterPosition;
using platform::scaledRegion;
using platform::scaledSize;

TEST(ScaledHost, SizesScaleAndRoundNeverBelowOnePixel) {
    struct Case {
        QSize natural;
        double factor;
        QSize expected;
    };
    const Case cases[] = {
        {{900, 675}, 0.888, {799, 599}},  // the scene on a 600-pixel-high netbook
        {{625, 418}, 0.888, {555, 371}},  // the settings window
        {{560, 350}, 0.5, {280, 175}},    // halves round exactly
        {{3, 1}, 0.25, {1, 1}},           // a sliver keeps a pixel
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scaledSize(c.natural, c.factor), c.expected)
            << c.natural.width() << "x" << c.natural.height();
    }
}

TEST(ScaledHost, ShapesScaleWithoutGapsBetweenTouchingRectangles) {
    // A rounded outline as the program builds it: runs of rows, each narrower towards the corners.
    QRegion outline;
    outline += QRect(6, 0, 888, 3);
    outline += QRect(2, 3, 896, 4);
    outline += QRect(0, 7, 900, 661);
    outline += QRect(2, 668, 896, 4);
    outline += QRect(6, 672, 888, 3);
    const QSizeF scale(799.0 / 900.0, 599.0 / 675.0);
    const QRegion scaled = scaledRegion(outline, scale);

    EXPECT_EQ(scaled.boundingRect(), QRect(0, 0, 799, 599));
    // Every row of the scaled outline is covered: no seam where the natural runs met.
    for (int y = 0; y < 599; ++y) EXPECT_TRUE(scaled.contains(QPoint(400, y))) << "row " << y;
    // The corners stay cut.
    EXPECT_FALSE(scaled.contains(QPoint(0, 0)));
    EXPECT_FALSE(scaled.contains(QPoint(798, 598)));
    EXPECT_TRUE(scaled.contains(QPoint(0, 300)));

    EXPECT_TRUE(scaledRegion(QRegion(), scale).isEmpty()) << "no shape stays no shape";
    // A run thinner than half a scaled pixel vanishes instead of growing to a whole one.
    EXPECT_TRUE(scaledRegion(QRegion(10, 10, 1, 1), QSizeF(0.25, 0.25)).isEmpty());
}

TEST(ScaledHost, PresentersKeepTheCentreAndStayOnTheScreen) {
    struct Case {
        const char* what;
        QRect natural;
        QSize presenter;
        QRect area;
        QPoint expected;
    };
    const Case cases[] = {
        // Centred for its natural size on a 1024x600 screen, the window stands above the top edge; its
        // presenter lands centred on the screen.
        {"centred scene", {62, -37, 900, 675}, {799, 599}, {0, 0, 1024, 600}, {112, 1}},
        {"settings window", {199, 91, 625, 418}, {555, 371}, {0, 0, 1024, 600}, {234, 114}},
        // A window placed at the screen's corner keeps its presenter inside the screen.
        {"corner", {0, 0, 900, 675}, {799, 599}, {0, 0, 1024, 600}, {50, 1}},
        {"panel at the top", {62, -60, 900, 675}, {682, 511}, {0, 24, 1024, 576}, {171, 24}},
        // Larger than the area: centred, not pushed anywhere.
        {"too large", {0, 0, 900, 675}, {799, 599}, {0, 0, 640, 480}, {50, 38}},
        {"no screen", {100, 100, 200, 100}, {100, 50}, {}, {150, 125}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(presenterPosition(c.natural, c.presenter, c.area), c.expected) << c.what;
    }
}

}  // namespace
