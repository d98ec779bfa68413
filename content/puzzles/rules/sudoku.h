// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 4x4 picture sudoku: four pictures (1..4), each once in every row, column and 2x2 box.
#include <QString>
#include <array>
#include <random>

namespace zlkfs::sudoku {

using Grid = std::array<int, 16>;  // reading order; 0 is an empty cell

// Why `value` may not stand at `cell`: the same picture is already in its row, its column or its
// 2x2 box (looked at in that order, so a child hears the plainest reason), and where it stands.
enum class Place { None, Row, Column, Box };
struct Clash {
    Place place = Place::None;
    int cell = -1;  // the other cell holding `value`; -1 with Place::None
};
Clash clash(const Grid& grid, int cell, int value);

// Whether `value` may stand at `cell` given the other filled cells.
bool fits(const Grid& grid, int cell, int value);

// What the child is told about a clash with the picture called `name` ("小猫", "xiǎo māo"):
// the shown words and their proofread pinyin. Empty for Place::None.
struct Words {
    QString hanzi;
    QString pinyin;
};
Words clashWords(Place place, const QString& name, const QString& namePinyin);
bool complete(const Grid& grid);  // full and every rule kept
// Solutions counted up to `limit`.
int countSolutions(Grid grid, int limit = 2);
Grid randomSolution(std::mt19937& rng);
// `blanks` cells of `solution` emptied so that exactly one solution remains.
Grid makePuzzle(const Grid& solution, int blanks, std::mt19937& rng);

}  // namespace zlkfs::sudoku
