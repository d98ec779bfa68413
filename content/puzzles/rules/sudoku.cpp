// SPDX-License-Identifier: GPL-3.0-or-later
#include "sudoku.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace zlkfs::sudoku {

Clash clash(const Grid& grid, int cell, int value) {
    const int row = cell / 4, col = cell % 4;
    const auto sameIn = [&](auto inPlace) {
        for (int i = 0; i < 16; ++i)
            if (i != cell && grid[static_cast<size_t>(i)] == value && inPlace(i / 4, i % 4)) return i;
        return -1;
    };
    if (const int i = sameIn([&](int r, int) { return r == row; }); i >= 0) return {Place::Row, i};
    if (const int i = sameIn([&](int, int c) { return c == col; }); i >= 0) return {Place::Column, i};
    if (const int i = sameIn([&](int r, int c) { return r / 2 == row / 2 && c / 2 == col / 2; }); i >= 0)
        return {Place::Box, i};
    return {};
}

bool fits(const Grid& grid, int cell, int value) { return clash(grid, cell, value).place == Place::None; }

Words clashWords(Place place, const QString& name, const QString& namePinyin) {
    // 一 is read yì before 行 and yí before 列 (its tone changes with the next syllable).
    const char* where = nullptr;
    const char* wherePinyin = nullptr;
    switch (place) {
        case Place::None:
            return {};
        case Place::Row:
            where = "这一行";
            wherePinyin = "zhè yì háng";
            break;
        case Place::Column:
            where = "这一列";
            wherePinyin = "zhè yí liè";
            break;
        case Place::Box:
            where = "这个小方块里";
            wherePinyin = "zhè ge xiǎo fāng kuài lǐ";
            break;
    }
    return {QString::fromUtf8(where) + QStringLiteral("已经有") + name + QStringLiteral("了，再想一想吧。"),
            QString::fromUtf8(wherePinyin) + QStringLiteral(" yǐ jīng yǒu ") + namePinyin +
                QStringLiteral(" le zài xiǎng yi xiǎng ba")};
}

bool complete(const Grid& grid) {
    for (int i = 0; i < 16; ++i)
        if (grid[static_cast<size_t>(i)] == 0 || !fits(grid, i, grid[static_cast<size_t>(i)])) return false;
    return true;
}

int countSolutions(Grid grid, int limit) {
    const auto empty = std::find(grid.begin(), grid.end(), 0);
    if (empty == grid.end()) return complete(grid) ? 1 : 0;
    const int cell = static_cast<int>(empty - grid.begin());
    int count = 0;
    for (int v = 1; v <= 4 && count < limit; ++v) {
        if (!fits(grid, cell, v)) continue;
        grid[static_cast<size_t>(cell)] = v;
        count += countSolutions(grid, limit - count);
    }
    return count;
}

Grid randomSolution(std::mt19937& rng) {
    // A valid base grid, then the symbols, the row pairs, the rows inside a pair, and the same for
    // columns are permuted: each keeps every rule.
    const Grid base{1, 2, 3, 4, 3, 4, 1, 2, 2, 1, 4, 3, 4, 3, 2, 1};
    std::array<int, 4> symbols{1, 2, 3, 4};
    std::shuffle(symbols.begin(), symbols.end(), rng);
    auto order = [&rng]() {
        std::array<int, 4> o{0, 1, 2, 3};
        if (rng() & 1) std::swap(o[0], o[1]);
        if (rng() & 1) std::swap(o[2], o[3]);
        if (rng() & 1) o = {o[2], o[3], o[0], o[1]};
        return o;
    };
    const auto rows = order(), cols = order();
    Grid g{};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            g[static_cast<size_t>(r * 4 + c)] =
                symbols[static_cast<size_t>(base[static_cast<size_t>(rows[r] * 4 + cols[c])] - 1)];
    return g;
}

Grid makePuzzle(const Grid& solution, int blanks, std::mt19937& rng) {
    Grid puzzle = solution;
    std::vector<int> cells(16);
    std::iota(cells.begin(), cells.end(), 0);
    std::shuffle(cells.begin(), cells.end(), rng);
    int removed = 0;
    for (int cell : cells) {
        if (removed >= blanks) break;
        const int keep = puzzle[static_cast<size_t>(cell)];
        puzzle[static_cast<size_t>(cell)] = 0;
        if (countSolutions(puzzle) == 1)
            ++removed;
        else
            puzzle[static_cast<size_t>(cell)] = keep;
    }
    return puzzle;
}

}  // namespace zlkfs::sudoku
