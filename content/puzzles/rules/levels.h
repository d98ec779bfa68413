// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the games grow: a level rises only once the child has mastered it (two good rounds in a row),
// so one lucky round never pushes a small child into a game too hard for them; and a round the game
// solved for the child (帮帮我) is praised, but earns one star, not three.

namespace zlkfs::levels {

// Good rounds in a row that raise the level by one.
inline constexpr int kMastery = 2;

struct Standing {
    int level = 1;   // 1-based
    int streak = 0;  // good rounds in a row at this level
};

// After one round: a good round adds to the streak and, at kMastery, raises the level (never past
// `top`; 0 means no top) and starts a new streak; a round that was not good starts the streak again.
Standing afterRound(Standing now, bool good, int top);

// The stars of a round in which help was used: one, whatever the round would have earned.
int starsWithHelp(int stars, bool helped);

}  // namespace zlkfs::levels
