// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 3x3 sliding puzzle (九宫): eight tiles and a gap. Positions are 0..8 in reading order; a tile
// value 0 is the gap, the solved board reads 1..8 then the gap.
#include <array>
#include <random>
#include <vector>

namespace zlkfs::sliding {

inline constexpr int kSide = 3;
using Tiles = std::array<int, kSide * kSide>;

Tiles solved();
bool isSolved(const Tiles& tiles);
int gapOf(const Tiles& tiles);
// Whether `tiles` can be brought to the solved board (inversion parity).
bool solvable(const Tiles& tiles);
// Slides the tile at `position` into the gap if they are neighbours; false otherwise (unchanged).
bool slide(Tiles& tiles, int position);
// A board `steps` random slides away from solved (never undoing the previous slide), so it is always
// solvable; never the solved board itself.
Tiles shuffled(int steps, std::mt19937& rng);
// The shortest sequence of positions to tap to solve the board (A* with the Manhattan distance);
// empty when solved or unsolvable.
std::vector<int> solve(const Tiles& tiles);

}  // namespace zlkfs::sliding
