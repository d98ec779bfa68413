// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pair matching (连连看): a board of picture tiles; two equal tiles vanish when a path with at most two
// turns joins them through empty cells. The path may run in the ring of empty cells around the board.
#include <QPoint>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace zlkfs::llk {

struct Board {
    int cols = 0;
    int rows = 0;
    std::vector<int> cells;  // row-major; 0 is empty, otherwise the tile's kind

    Board() = default;
    Board(int c, int r) : cols(c), rows(r), cells(static_cast<size_t>(c * r), 0) {}
    bool inside(QPoint p) const { return p.x() >= 0 && p.y() >= 0 && p.x() < cols && p.y() < rows; }
    int at(QPoint p) const { return inside(p) ? cells[static_cast<size_t>(p.y() * cols + p.x())] : 0; }
    void set(QPoint p, int kind) { cells[static_cast<size_t>(p.y() * cols + p.x())] = kind; }
    // Outside the board (the ring one cell wide) counts as empty.
    bool isFree(QPoint p) const;
    int remaining() const;
};

// The corners of the shortest path from `a` to `b` with at most two turns (ends included), or empty
// when there is none. Both cells must hold the same kind and differ.
std::vector<QPoint> findPath(const Board& board, QPoint a, QPoint b);

// Some pair that can be joined now.
std::optional<std::pair<QPoint, QPoint>> findPair(const Board& board);

// Clears the board by taking joinable pairs in random order; true when it emptied. A board cleared
// this way is solvable; a board left stuck may still be solvable in another order.
// `order`, when given, receives the pairs in the order they were taken.
using Pairs = std::vector<std::pair<QPoint, QPoint>>;
bool clearsGreedily(Board board, std::mt19937& rng, Pairs* order = nullptr);

// A full board of `cols` x `rows` (an even count) with `kinds` kinds (1..kinds), dealt at random and
// always solvable; `proof` receives an order of pairs that clears it.
Board deal(int cols, int rows, int kinds, std::mt19937& rng, Pairs* proof = nullptr);

// Mixes the tiles left among their own cells so the board is solvable again (used when stuck).
void shuffle(Board& board, std::mt19937& rng, Pairs* proof = nullptr);

}  // namespace zlkfs::llk
