// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "jigsaw.h"

using namespace zlkfs::jigsaw;

TEST(Jigsaw, PiecesTileThePictureExactly) {
    // Every point of the picture lies in exactly one piece: the tabs of one piece fill the blanks of
    // its neighbours, with neither gaps nor overlaps.
    struct Case {
        int cols, rows;
        QSizeF cell;
    };
    for (const Case& c : {Case{4, 4, {100, 75}}, Case{6, 5, {60, 60}}, Case{8, 8, {55, 41.25}}}) {
        SCOPED_TRACE(testing::Message() << c.cols << "x" << c.rows);
        std::mt19937 rng(static_cast<unsigned>(c.cols * 31 + c.rows));
        const Cut cut = makeCut(c.cols, c.rows, rng);
        EXPECT_EQ(cut.horizontal.size(), static_cast<size_t>((c.rows - 1) * c.cols));
        EXPECT_EQ(cut.vertical.size(), static_cast<size_t>(c.rows * (c.cols - 1)));
        for (int s : cut.horizontal) {
            EXPECT_TRUE(s == 1 || s == -1);
        }
        std::vector<QPainterPath> pieces;
        for (int r = 0; r < c.rows; ++r)
            for (int col = 0; col < c.cols; ++col) {
                pieces.push_back(piecePath(cut, col, r, c.cell));
                // A piece reaches at most a tab's length beyond its cell.
                const QRectF cell(col * c.cell.width(), r * c.cell.height(), c.cell.width(), c.cell.height());
                const double reach = kTabReach * std::min(c.cell.width(), c.cell.height()) + 0.5;
                EXPECT_TRUE(
                    cell.adjusted(-reach, -reach, reach, reach).contains(pieces.back().boundingRect()));
            }
        const double width = c.cols * c.cell.width(), height = c.rows * c.cell.height();
        int samples = 0;
        for (double y = 0.37; y < height; y += 1.713)
            for (double x = 0.29; x < width; x += 1.917) {
                int inside = 0;
                for (const QPainterPath& p : pieces) inside += p.contains(QPointF(x, y));
                ASSERT_EQ(inside, 1) << "at " << x << "," << y;
                ++samples;
            }
        EXPECT_GT(samples, 1000);
        // Nothing of a piece lies outside the picture: the border is straight.
        for (const QPainterPath& p : pieces) {
            const QRectF box = p.boundingRect();
            EXPECT_GE(box.left(), -1e-6);
            EXPECT_GE(box.top(), -1e-6);
            EXPECT_LE(box.right(), width + 1e-6);
            EXPECT_LE(box.bottom(), height + 1e-6);
        }
    }
}

TEST(Jigsaw, TabDirectionDecidesWhichPieceBulges) {
    Cut cut;
    cut.cols = 2;
    cut.rows = 1;
    cut.vertical = {1};  // the tab points right: the left piece bulges into the right one
    const QSizeF cell(100, 100);
    const QPainterPath left = piecePath(cut, 0, 0, cell), right = piecePath(cut, 1, 0, cell);
    EXPECT_GT(left.boundingRect().right(), 110);
    EXPECT_TRUE(left.contains(QPointF(115, 50)));
    EXPECT_FALSE(right.contains(QPointF(115, 50)));
    cut.vertical = {-1};
    EXPECT_LT(piecePath(cut, 1, 0, cell).boundingRect().left(), 90);
    EXPECT_NEAR(piecePath(cut, 0, 0, cell).boundingRect().right(), 100, 1e-6);
}

TEST(JigsawTray, EveryPieceHasItsOwnPlaceInside) {
    struct Case {
        QRectF area;
        QSizeF footprint;
        int count;
    } cases[] = {
        {QRectF(580, 20, 300, 530), QSizeF(260, 195), 4},  // big square pieces, narrow tray
        {QRectF(580, 20, 300, 530), QSizeF(130, 97), 16},
        {QRectF(700, 10, 190, 560), QSizeF(171, 141), 16},  // shaped pieces with their tabs
        {QRectF(700, 10, 190, 560), QSizeF(86, 71), 64},
        {QRectF(0, 0, 500, 100), QSizeF(50, 50), 1},  // one piece keeps its size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        const Tray t = trayLayout(c.area, c.footprint, c.count);
        ASSERT_EQ(static_cast<int>(t.places.size()), c.count);
        EXPECT_GT(t.scale, 0);
        EXPECT_LE(t.scale, 1);
        for (size_t i = 0; i < t.places.size(); ++i) {
            EXPECT_TRUE(c.area.adjusted(-0.01, -0.01, 0.01, 0.01).contains(t.places[i])) << i;
            EXPECT_NEAR(t.places[i].width(), c.footprint.width() * t.scale, 1e-9);
            for (size_t j = i + 1; j < t.places.size(); ++j)
                EXPECT_FALSE(t.places[i].intersects(t.places[j])) << i << " covers " << j;
        }
    }
    EXPECT_DOUBLE_EQ(trayLayout(QRectF(0, 0, 500, 100), QSizeF(50, 50), 1).scale, 1.0);
    EXPECT_TRUE(trayLayout(QRectF(0, 0, 100, 100), QSizeF(50, 50), 0).places.empty());
}
