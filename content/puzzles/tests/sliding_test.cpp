// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "sliding.h"

using namespace zlkfs::sliding;

TEST(Sliding, SlideOnlyIntoTheGap) {
    struct Case {
        Tiles before;
        int tap;
        bool moves;
    };
    const Case cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 0}, 7, true},   // left of the gap
        {{1, 2, 3, 4, 5, 6, 7, 8, 0}, 5, true},   // above the gap
        {{1, 2, 3, 4, 5, 6, 7, 8, 0}, 4, false},  // diagonal
        {{1, 2, 0, 4, 5, 6, 7, 8, 3}, 3, false},  // end of the row above: not a neighbour
        {{1, 2, 3, 4, 5, 6, 7, 8, 0}, 8, false},  // the gap itself
        {{1, 2, 3, 4, 5, 6, 7, 8, 0}, 9, false},  // off the board
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tap " << c.tap);
        Tiles t = c.before;
        EXPECT_EQ(slide(t, c.tap), c.moves);
        if (c.moves) {
            EXPECT_EQ(t[static_cast<size_t>(c.tap)], 0);
        } else {
            EXPECT_EQ(t, c.before);
        }
    }
}

TEST(Sliding, ParityTable) {
    EXPECT_TRUE(solvable(solved()));
    EXPECT_FALSE(solvable({2, 1, 3, 4, 5, 6, 7, 8, 0}));  // two tiles swapped: the classic impossible one
    EXPECT_TRUE(solvable({1, 2, 3, 4, 5, 6, 0, 7, 8}));
    EXPECT_TRUE(solve({2, 1, 3, 4, 5, 6, 7, 8, 0}).empty());
}

TEST(Sliding, ShufflesAreSolvableAndTheSolverSolvesThem) {
    for (int steps : {1, 5, 20, 80}) {
        for (unsigned seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << steps << " steps, seed " << seed);
            std::mt19937 rng(seed);
            const Tiles start = shuffled(steps, rng);
            EXPECT_FALSE(isSolved(start));
            EXPECT_TRUE(solvable(start));
            Tiles t = start;
            const std::vector<int> taps = solve(t);
            EXPECT_LE(static_cast<int>(taps.size()), steps) << "longer than the walk that made it";
            for (int tap : taps) {
                ASSERT_TRUE(slide(t, tap));
            }
            EXPECT_TRUE(isSolved(t));
        }
    }
    // The hardest boards need 31 moves; the solver finds them.
    Tiles hard{8, 6, 7, 2, 5, 4, 3, 0, 1};
    const std::vector<int> taps = solve(hard);
    EXPECT_EQ(taps.size(), 31u);
    for (int tap : taps) {
        ASSERT_TRUE(slide(hard, tap));
    }
    EXPECT_TRUE(isSolved(hard));
}
