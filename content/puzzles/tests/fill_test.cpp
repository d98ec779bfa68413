// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include <QPainter>

#include "floodfill.h"

using namespace zlkfs::fill;

namespace {

// A square outline two pixels thick from (10,10) to (49,49) on a 64x64 mask, with an opening of
// `gapWidth` pixels in the middle of its top side.
QImage squareWithGap(int gapWidth) {
    QImage m(64, 64, QImage::Format_Grayscale8);
    m.fill(0);
    for (int i = 10; i <= 49; ++i)
        for (int t = 0; t < 2; ++t) {
            m.scanLine(10 + t)[i] = m.scanLine(48 + t)[i] = 255;
            m.scanLine(i)[10 + t] = m.scanLine(i)[48 + t] = 255;
        }
    const int from = 30 - gapWidth / 2;
    for (int x = from; x < from + gapWidth; ++x) m.scanLine(10)[x] = m.scanLine(11)[x] = 0;
    return m;
}

bool set(const QImage& region, int x, int y) { return region.constScanLine(y)[x] != 0; }

int count(const QImage& region, QRect r) {
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += set(region, x, y);
    return n;
}

}  // namespace

TEST(FloodFill, GapsTable) {
    struct Case {
        int gap;     // opening in the outline, pixels
        bool leaks;  // paint inside reaches the outside
    };
    const Case cases[] = {{0, false}, {1, false}, {2, false}, {5, true}};
    const QRect inside(12, 12, 36, 36);  // strictly within the outline
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opening of " << c.gap << " px");
        const QImage lines = squareWithGap(c.gap);
        const QImage r = region(lines, QPoint(30, 30));
        ASSERT_FALSE(r.isNull());
        EXPECT_EQ(set(r, 2, 2), c.leaks);
        EXPECT_EQ(set(r, 60, 60), c.leaks);
        // Never on a line.
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (lines.constScanLine(y)[x]) {
                    ASSERT_FALSE(set(r, x, y)) << x << "," << y;
                }
        // The whole inside is painted, right up to the line: no unpainted rim.
        EXPECT_EQ(count(r, inside), inside.width() * inside.height());
        if (!c.leaks) {
            EXPECT_EQ(count(r, QRect(0, 0, 64, 10)), 0);
            // And filling outside leaves the inside alone.
            const QImage outside = region(lines, QPoint(3, 60));
            EXPECT_EQ(count(outside, inside), 0);
            EXPECT_TRUE(set(outside, 63, 0));
        }
    }
}

// The closing follows the drawn lines: with the rim thickened by 3 pixels, touching each region in
// turn leaves no pixel white anywhere (neither in a narrow corner nor in a closed opening), and the
// paint of two regions meets in the middle of the opening they share. Each case: the outline, and
// where to touch.
TEST(FloodFill, ClosingLeavesNothingWhiteAndMeetsHalfway) {
    // A sharp wedge: two lines from a common tip, closed on the right.
    QImage wedge(80, 40, QImage::Format_Grayscale8);
    wedge.fill(0);
    for (int x = 4; x < 70; ++x) {
        const int spread = (x - 4) / 3;
        for (int t = 0; t < 2; ++t) {
            wedge.scanLine(std::max(0, 20 - spread - t))[x] = 255;
            wedge.scanLine(std::min(39, 20 + spread + t))[x] = 255;
        }
    }
    for (int y = 20 - 22; y <= 20 + 22; ++y)
        if (y >= 0 && y < 40) wedge.scanLine(y)[70] = wedge.scanLine(y)[71] = 255;
    const struct {
        const char* what;
        QImage lines;
        std::vector<QPoint> touches;
    } cases[] = {
        {"a closed opening of 4 px", squareWithGap(4), {QPoint(30, 30), QPoint(3, 3)}},
        {"a sharp corner", wedge, {QPoint(50, 20), QPoint(2, 2), QPoint(78, 2)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int w = c.lines.width(), h = c.lines.height();
        std::vector<int> who(size_t(w * h), -1);
        for (size_t k = 0; k < c.touches.size(); ++k) {
            const QImage r = region(c.lines, c.touches[k], 3);
            ASSERT_FALSE(r.isNull());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (set(r, x, y)) {
                        ASSERT_EQ(who[size_t(y * w + x)], -1) << "two regions paint " << x << "," << y;
                        who[size_t(y * w + x)] = int(k);
                    }
        }
        int white = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) white += !c.lines.constScanLine(y)[x] && who[size_t(y * w + x)] < 0;
        EXPECT_EQ(white, 0) << "pixels left white";
    }
    // In the closed opening (rows 10 and 11 of the square's top side) the inside's paint stops
    // halfway: never above row 9, and the outside's never below row 12.
    const QImage lines = squareWithGap(4);
    const QImage in = region(lines, QPoint(30, 30), 3), out = region(lines, QPoint(3, 3), 3);
    EXPECT_EQ(count(in, QRect(0, 0, 64, 9)), 0);
    EXPECT_EQ(count(out, QRect(12, 12, 36, 36)), 0);
    EXPECT_GT(count(in, QRect(28, 10, 4, 2)) + count(out, QRect(28, 10, 4, 2)), 0);
}

TEST(FloodFill, SeedOnALineOrBesideIt) {
    const QImage lines = squareWithGap(0);
    EXPECT_TRUE(region(lines, QPoint(10, 30)).isNull());
    EXPECT_TRUE(region(lines, QPoint(100, 30)).isNull());
    // Right beside the line (inside the closing rim) still fills the inside.
    const QImage r = region(lines, QPoint(12, 30));
    ASSERT_FALSE(r.isNull());
    EXPECT_TRUE(set(r, 30, 30));
    EXPECT_FALSE(set(r, 2, 2));
}

TEST(FloodFill, DrawnArtStaysInsideItsLines) {
    // Antialiased art as the pages are: a ring drawn with a pen on a transparent page, with a one
    // pixel slit cut across it.
    QImage art(200, 200, QImage::Format_ARGB32_Premultiplied);
    art.fill(Qt::transparent);
    {
        QPainter p(&art);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 4));
        p.drawEllipse(QPointF(100, 100), 60, 60);
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(99, 30, 1, 20), Qt::transparent);
    }
    const QImage lines = lineMask(art);
    const QImage r = region(lines, QPoint(100, 100));
    ASSERT_FALSE(r.isNull());
    int inDisk = 0, diskPixels = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const double d = std::hypot(x + 0.5 - 100, y + 0.5 - 100);
            if (d > 63) {
                ASSERT_FALSE(set(r, x, y)) << "paint outside at " << x << "," << y;
            }
            if (d < 57) {
                ++diskPixels;
                inDisk += set(r, x, y);
            }
        }
    EXPECT_EQ(inDisk, diskPixels);

    QImage colour(200, 200, QImage::Format_ARGB32);
    colour.fill(Qt::white);
    paint(colour, r, QColor(255, 0, 0));
    EXPECT_EQ(colour.pixel(100, 100), qRgb(255, 0, 0));
    EXPECT_EQ(colour.pixel(5, 5), qRgb(255, 255, 255));
}
