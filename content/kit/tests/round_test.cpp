// SPDX-License-Identifier: GPL-3.0-or-later
// A round's length, and the environment's shortening of it for authors and the round tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kit/round.h"

namespace {

struct LengthCase {
    const char* env;  // nullptr: unset
    int asked;        // the length the game asks for
    int expected;
};

TEST(Round, TheEnvironmentShortensARoundButNeverLengthensIt) {
    const LengthCase cases[] = {
        {nullptr, 10, 10}, {"", 10, 10},    {"3", 10, 3},  {"1", 8, 1},
        {"10", 10, 10},    {"12", 10, 10},  {"0", 10, 10}, {"-2", 10, 10},
        {"3x", 10, 10},    {"abc", 10, 10}, {"3", 2, 2},   {"99999999999999999999", 10, 10},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("KALINDO_ROUND_LENGTH", c.env, 1);
        else
            unsetenv("KALINDO_ROUND_LENGTH");
        kit::Round round(c.asked);
        EXPECT_EQ(round.questions(), c.expected);
        // The shortened round ends, and is judged, at its own length.
        for (int i = 0; i < c.expected; ++i) {
            EXPECT_FALSE(round.done());
            round.answer(true);
        }
        EXPECT_TRUE(round.done());
        EXPECT_EQ(round.stars(), 3);
    }
    unsetenv("KALINDO_ROUND_LENGTH");
}

}  // namespace
