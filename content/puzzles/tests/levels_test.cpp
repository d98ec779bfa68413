// SPDX-License-Identifier: GPL-3.0-or-later
// Levels grow after mastery, not after every round; help costs stars.
#include <gtest/gtest.h>

#include "levels.h"

using namespace zlkfs;

TEST(Levels, RiseOnlyAfterTwoGoodRoundsInARow) {
    struct Case {
        levels::Standing before;
        bool good;
        int top;
        int level, streak;
    } cases[] = {
        {{1, 0}, true, 0, 1, 1},   // one good round is not yet mastery
        {{1, 1}, true, 0, 2, 0},   // the second in a row is
        {{1, 1}, false, 0, 1, 0},  // a poor round starts the count again
        {{3, 0}, false, 5, 3, 0},  // and never lowers the level
        {{5, 1}, true, 5, 5, 0},   // the top stays the top
        {{7, 1}, true, 5, 5, 0},   // a stored level above the top is brought back
        {{0, -4}, true, 0, 1, 1},  // damaged stored values start from level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.level << "/" << c.before.streak << " good " << c.good);
        const levels::Standing after = levels::afterRound(c.before, c.good, c.top);
        EXPECT_EQ(after.level, c.level);
        EXPECT_EQ(after.streak, c.streak);
    }
}

TEST(Levels, AlternatingRoundsNeverRise) {
    levels::Standing s;
    for (int round = 0; round < 20; ++round) s = levels::afterRound(s, round % 2 == 0, 0);
    EXPECT_EQ(s.level, 1);
}

TEST(Levels, HelpLeavesOneStar) {
    EXPECT_EQ(levels::starsWithHelp(3, true), 1);
    EXPECT_EQ(levels::starsWithHelp(2, true), 1);
    EXPECT_EQ(levels::starsWithHelp(3, false), 3);
    EXPECT_EQ(levels::starsWithHelp(2, false), 2);
}
