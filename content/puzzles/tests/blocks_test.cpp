// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "blocks.h"

using namespace zlkfs::blocks;

namespace {

std::set<std::pair<int, int>> cellSet(const Piece& p) {
    std::set<std::pair<int, int>> s;
    for (QPoint c : cellsOf(p)) s.insert({c.x(), c.y()});
    return s;
}

void fillRow(Game& g, int row, int gapColumn = -1) {
    for (int x = 0; x < kWidth; ++x)
        g.grid()[static_cast<size_t>(row)][static_cast<size_t>(x)] = x == gapColumn ? 0 : 1;
}

}  // namespace

TEST(Blocks, EveryPieceHasFourCellsAndFourTurnsComeBack) {
    for (int k = 0; k < kKinds; ++k) {
        Piece p{static_cast<Kind>(k), 0, 3, 5};
        EXPECT_EQ(cellSet(p).size(), 4u) << k;
        Piece turned = p;
        turned.rotation = 4;
        EXPECT_EQ(cellSet(turned), cellSet(p)) << k;
    }
}

TEST(Blocks, RotationAtWallsTable) {
    struct Case {
        const char* what;
        Piece start;
        bool turns;
        int minX, maxX;  // where the turned piece must lie
    };
    const Case cases[] = {
        // Upright long piece against the left wall: lying down needs a kick to the right.
        {"long piece at the left wall", {I, 1, -2, 5}, true, 0, 3},
        {"long piece at the right wall", {I, 1, 7, 5}, true, 6, 9},
        {"T against the left wall", {T, 1, -1, 5}, true, 0, 2},
        {"T against the right wall", {T, 3, 8, 5}, true, 7, 9},
        {"square never turns", {O, 0, 4, 5}, false, 4, 5},
        {"free in the middle", {L, 0, 4, 5}, true, 4, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(1);
        g.grid() = {};
        ASSERT_TRUE(g.fits(c.start));
        g.setCurrent(c.start);
        EXPECT_EQ(g.rotate(), c.turns);
        for (QPoint cell : cellsOf(g.current())) {
            EXPECT_GE(cell.x(), c.minX);
            EXPECT_LE(cell.x(), c.maxX);
        }
        if (c.turns) {
            EXPECT_EQ(g.current().rotation, (c.start.rotation + 1) & 3);
        }
    }
}

TEST(Blocks, RotationBlockedLeavesThePieceAlone) {
    // A long piece lying in a one-row slot between full rows cannot stand up anywhere.
    Game g(1);
    g.grid() = {};
    fillRow(g, 18);
    for (int x = 0; x < kWidth; ++x)
        if (x < 3 || x > 6) g.grid()[19][static_cast<size_t>(x)] = 1;
    fillRow(g, 17);
    const Piece lying{I, 0, 3, 18};  // cells in row 19, columns 3..6
    ASSERT_TRUE(g.fits(lying));
    g.setCurrent(lying);
    EXPECT_FALSE(g.rotate());
    EXPECT_EQ(cellSet(g.current()), cellSet(lying));
}

TEST(Blocks, LineClearsTable) {
    struct Case {
        const char* what;
        std::vector<int> fullRowsWithGap;  // rows full except column 0
        int otherRow;                      // a row with one block at column 5 (-1: none)
        int cleared;
    };
    const Case cases[] = {
        {"one line", {19}, -1, 1},
        {"four lines with the long piece", {16, 17, 18, 19}, -1, 4},
        {"two lines, the block above falls two rows", {18, 19}, 17, 2},
        {"nothing full", {}, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game g(7);
        g.grid() = {};
        for (int r : c.fullRowsWithGap) fillRow(g, r, 0);
        if (c.otherRow >= 0) g.grid()[static_cast<size_t>(c.otherRow)][5] = 3;
        // A long piece standing upright drops into column 0.
        g.setCurrent(Piece{I, 1, -2, 0});
        g.hardDrop();
        EXPECT_EQ(g.lines(), c.cleared);
        EXPECT_EQ(g.lastCleared().size(), static_cast<size_t>(c.cleared));
        int blocks = 0;
        for (const auto& row : g.grid())
            blocks += static_cast<int>(std::count_if(row.begin(), row.end(), [](int v) { return v; }));
        const int expected =
            static_cast<int>(c.fullRowsWithGap.size()) * 9 + 4 + (c.otherRow >= 0) - c.cleared * 10;
        EXPECT_EQ(blocks, expected);
        if (c.otherRow >= 0) {
            EXPECT_EQ(g.grid()[static_cast<size_t>(c.otherRow + c.cleared)][5], 3);
        }
        EXPECT_FALSE(g.over());
    }
}

TEST(Blocks, GameEndsWhenTheWellIsFull) {
    Game g(3);
    int pieces = 0;
    while (!g.over() && pieces < 200) {
        g.hardDrop();  // straight down in the middle, never a line: the stack reaches the top
        ++pieces;
    }
    EXPECT_TRUE(g.over());
    EXPECT_LT(pieces, 60);
    // Nothing moves after the end.
    EXPECT_FALSE(g.left());
    EXPECT_FALSE(g.rotate());
    EXPECT_FALSE(g.down());
}

TEST(Blocks, PlayedThroughClearingLines) {
    // A simple player: for each piece try every turn and column, keep the landing that leaves the
    // fewest holes and the lowest stack. It must clear lines and keep going for many pieces.
    Game g(11);
    int pieces = 0;
    while (!g.over() && pieces < 300) {
        int bestScore = 1 << 30;
        Piece best = g.current();
        for (int rot = 0; rot < 4; ++rot)
            for (int x = -2; x < kWidth; ++x) {
                Piece p = g.current();
                p.rotation = rot;
                p.x = x;
                if (!g.fits(p)) continue;
                Game trial = g;
                trial.setCurrent(p);
                trial.hardDrop();
                int holes = 0, height = 0;
                for (int col = 0; col < kWidth; ++col) {
                    bool seen = false;
                    for (int row = 0; row < kHeight; ++row) {
                        const int v = trial.grid()[static_cast<size_t>(row)][static_cast<size_t>(col)];
                        if (v && !seen) {
                            seen = true;
                            height = std::max(height, kHeight - row);
                        }
                        if (!v && seen) ++holes;
                    }
                }
                const int score =
                    holes * 50 + height * 3 - (trial.lines() - g.lines()) * 40 + (trial.over() ? 100000 : 0);
                if (score < bestScore) {
                    bestScore = score;
                    best = p;
                }
            }
        g.setCurrent(best);
        g.hardDrop();
        ++pieces;
    }
    EXPECT_GE(g.lines(), 20);
    EXPECT_GT(g.level(), 1);
    EXPECT_LT(g.dropIntervalMs(), 1000);
    EXPECT_GE(g.dropIntervalMs(), 250);
}

TEST(Blocks, EasyStartIsWonByDroppingTheFirstPiece) {
    for (unsigned seed : {1u, 7u, 42u}) {
        SCOPED_TRACE(seed);
        Game g(seed);
        g.easyStart();
        EXPECT_EQ(g.current().kind, O);
        EXPECT_GT(g.dropIntervalMs(), 1000);  // slower than the plain first level
        g.hardDrop();
        EXPECT_EQ(g.lines(), 2);
        EXPECT_FALSE(g.over());
        for (const auto& row : g.grid())
            for (int cell : row) EXPECT_EQ(cell, 0);  // the well is empty again
    }
}

TEST(Blocks, WithoutTheEasyStartThePaceIsThePlainOne) {
    Game plain(3);
    EXPECT_EQ(plain.dropIntervalMs(), 1000);  // a game without the easy start keeps its pace
}
