// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 4x4 picture sudoku: four pictures (1..4), each once in every row, column and 2x2 box.
#include <array>
#include <random>

namespace zlkfs::sudoku {

using Grid = std::array<int, 16>;  // reading order; 0 is an empty cell

// Whether `value` may stand at `cell` given the other filled cells.
bool fits(const Grid& grid, int cell, int value);
bool complete(const Grid& grid);  // full and every rule kept
// Solutions counted up to `limit`.
int countSolutions(Grid grid, int limit = 2);
Grid randomSolution(std::mt19937& rng);
// `blanks` cells of `solution` emptied so that exactly one solution remains.
Grid makePuzzle(const Grid& solution, int blanks, std::mt19937& rng);

}  // namespace zlkfs::sudoku
