// SPDX-License-Identifier: GPL-3.0-or-later
#include "levels.h"

#include <algorithm>

namespace zlkfs::levels {

Standing afterRound(Standing now, bool good, int top) {
    now.level = std::max(1, now.level);
    if (!good) return {now.level, 0};
    const int streak = std::max(0, now.streak) + 1;
    if (streak < kMastery) return {now.level, streak};
    if (top > 0 && now.level >= top) return {top, 0};
    return {now.level + 1, 0};
}

int starsWithHelp(int stars, bool helped) { return helped ? std::min(stars, 1) : stars; }

}  // namespace zlkfs::levels
