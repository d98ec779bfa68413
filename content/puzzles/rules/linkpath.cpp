// SPDX-License-Identifier: GPL-3.0-or-later
#include "linkpath.h"

#include <algorithm>

namespace zlkfs::llk {

bool Board::isFree(QPoint p) const {
    if (p.x() < -1 || p.y() < -1 || p.x() > cols || p.y() > rows) return false;
    return at(p) == 0;
}

int Board::remaining() const {
    return static_cast<int>(std::count_if(cells.begin(), cells.end(), [](int k) { return k != 0; }));
}

namespace {

// Same row or column, and every cell strictly between the two is free.
bool straight(const Board& b, QPoint p, QPoint q) {
    if (p.x() != q.x() && p.y() != q.y()) return false;
    const QPoint step((q.x() > p.x()) - (q.x() < p.x()), (q.y() > p.y()) - (q.y() < p.y()));
    for (QPoint c = p + step; c != q; c += step)
        if (!b.isFree(c)) return false;
    return true;
}

int length(const std::vector<QPoint>& path) {
    int total = 0;
    for (size_t i = 1; i < path.size(); ++i) total += (path[i] - path[i - 1]).manhattanLength();
    return total;
}

// One turn at a free corner (or none when in line).
std::vector<QPoint> oneTurn(const Board& b, QPoint p, QPoint q) {
    if (straight(b, p, q)) return {p, q};
    std::vector<QPoint> best;
    for (QPoint corner : {QPoint(p.x(), q.y()), QPoint(q.x(), p.y())}) {
        if (!b.isFree(corner)) continue;
        if (straight(b, p, corner) && straight(b, corner, q)) {
            std::vector<QPoint> path{p, corner, q};
            if (best.empty() || length(path) < length(best)) best = path;
        }
    }
    return best;
}

}  // namespace

std::vector<QPoint> findPath(const Board& board, QPoint a, QPoint b) {
    if (a == b || !board.inside(a) || !board.inside(b)) return {};
    if (board.at(a) == 0 || board.at(a) != board.at(b)) return {};
    std::vector<QPoint> best = oneTurn(board, a, b);
    // Two turns: walk out from `a` in each direction over free cells; from each such cell, one turn
    // must reach `b`.
    for (QPoint dir : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
        for (QPoint c = a + dir; board.isFree(c); c += dir) {
            std::vector<QPoint> rest = oneTurn(board, c, b);
            if (rest.size() != 3) continue;  // a straight rest would be a one-turn path, found above
            std::vector<QPoint> path{a};
            path.insert(path.end(), rest.begin(), rest.end());
            if (best.empty() || length(path) < length(best)) best = path;
        }
    }
    return best;
}

std::optional<std::pair<QPoint, QPoint>> findPair(const Board& board) {
    const int n = board.cols * board.rows;
    for (int i = 0; i < n; ++i) {
        const QPoint a(i % board.cols, i / board.cols);
        if (board.at(a) == 0) continue;
        for (int j = i + 1; j < n; ++j) {
            const QPoint b(j % board.cols, j / board.cols);
            if (board.at(b) == board.at(a) && !findPath(board, a, b).empty()) return std::make_pair(a, b);
        }
    }
    return std::nullopt;
}

bool clearsGreedily(Board board, std::mt19937& rng, Pairs* order) {
    if (order) order->clear();
    while (board.remaining() > 0) {
        std::vector<std::pair<QPoint, QPoint>> pairs;
        const int n = board.cols * board.rows;
        for (int i = 0; i < n; ++i) {
            const QPoint a(i % board.cols, i / board.cols);
            if (board.at(a) == 0) continue;
            for (int j = i + 1; j < n; ++j) {
                const QPoint b(j % board.cols, j / board.cols);
                if (board.at(b) == board.at(a) && !findPath(board, a, b).empty()) pairs.emplace_back(a, b);
            }
        }
        if (pairs.empty()) return false;
        const auto& [a, b] = pairs[std::uniform_int_distribution<size_t>(0, pairs.size() - 1)(rng)];
        if (order) order->emplace_back(a, b);
        board.set(a, 0);
        board.set(b, 0);
    }
    return true;
}

namespace {

// The last resort, never needed in practice: the tiles gathered from the top-left corner, each pair
// side by side in reading order. Boards have an even number of columns, so no pair straddles two rows
// and every pair is joinable by a straight line at any time.
void layOutInPairs(Board& board, std::vector<int> kinds) {
    std::sort(kinds.begin(), kinds.end());
    std::fill(board.cells.begin(), board.cells.end(), 0);
    std::copy(kinds.begin(), kinds.end(), board.cells.begin());
}

}  // namespace

Board deal(int cols, int rows, int kinds, std::mt19937& rng, Pairs* proof) {
    Board board(cols, rows);
    std::vector<int> tiles;
    for (int i = 0; i < cols * rows / 2; ++i) {
        const int kind = i % std::max(1, kinds) + 1;
        tiles.push_back(kind);
        tiles.push_back(kind);
    }
    tiles.resize(static_cast<size_t>(cols * rows), 0);
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::shuffle(tiles.begin(), tiles.end(), rng);
        board.cells = tiles;
        if (clearsGreedily(board, rng, proof)) return board;
    }
    layOutInPairs(board, tiles);
    clearsGreedily(board, rng, proof);
    return board;
}

void shuffle(Board& board, std::mt19937& rng, Pairs* proof) {
    std::vector<size_t> places;
    std::vector<int> kinds;
    for (size_t i = 0; i < board.cells.size(); ++i)
        if (board.cells[i] != 0) {
            places.push_back(i);
            kinds.push_back(board.cells[i]);
        }
    for (int attempt = 0; attempt < 200; ++attempt) {
        std::shuffle(kinds.begin(), kinds.end(), rng);
        for (size_t k = 0; k < places.size(); ++k) board.cells[places[k]] = kinds[k];
        if (clearsGreedily(board, rng, proof)) return;
    }
    layOutInPairs(board, kinds);
    clearsGreedily(board, rng, proof);
}

}  // namespace zlkfs::llk
