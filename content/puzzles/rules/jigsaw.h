// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cutting a picture into jigsaw pieces: every inner edge gets a tab on one side and the matching
// blank on the other; the outer edges stay straight.
#include <QPainterPath>
#include <QRectF>
#include <QSizeF>
#include <random>
#include <vector>

namespace zlkfs::jigsaw {

struct Cut {
    int cols = 0, rows = 0;
    // Between row r and r+1 in column c: +1 the tab points down, -1 up. Index r * cols + c.
    std::vector<int> horizontal;
    // Between column c and c+1 in row r: +1 the tab points right, -1 left. Index r * (cols - 1) + c.
    std::vector<int> vertical;
};

Cut makeCut(int cols, int rows, std::mt19937& rng);

// The outline of piece (col, row) in board coordinates for cells of `cell` size.
QPainterPath piecePath(const Cut& cut, int col, int row, QSizeF cell);
// How far a tab reaches out of a cell, as a share of the cell's side.
inline constexpr double kTabReach = 0.26;

// The tray loose pieces wait in: one place for every piece, side by side, none covering another, all
// inside `area`; the pieces shrink (scale <= 1) as far as they must to fit. `footprint` is a piece with
// its tabs. Places are given row by row; count 0 gives none.
struct Tray {
    double scale = 1;
    std::vector<QRectF> places;
};
Tray trayLayout(const QRectF& area, QSizeF footprint, int count);

// The square pieces of the easy puzzle need no cutting: piece (col, row) is its cell.

}  // namespace zlkfs::jigsaw
