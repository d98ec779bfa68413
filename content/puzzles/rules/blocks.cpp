// SPDX-License-Identifier: GPL-3.0-or-later
#include "blocks.h"

#include <algorithm>

namespace zlkfs::blocks {

// Rows cleared while the easy start's slow fall lasts.
constexpr int kEasyLines = 4;

namespace {

struct Shape {
    int box;                      // side of the square box the piece turns in
    std::array<QPoint, 4> cells;  // rotation 0
};

const std::array<Shape, kKinds> kShapes = {{
    {4, {QPoint(0, 1), QPoint(1, 1), QPoint(2, 1), QPoint(3, 1)}},  // I
    {2, {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)}},  // O
    {3, {QPoint(1, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)}},  // T
    {3, {QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(1, 1)}},  // S
    {3, {QPoint(0, 0), QPoint(1, 0), QPoint(1, 1), QPoint(2, 1)}},  // Z
    {3, {QPoint(0, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)}},  // J
    {3, {QPoint(2, 0), QPoint(0, 1), QPoint(1, 1), QPoint(2, 1)}},  // L
}};

// Tried in order when a turn does not fit where it is: sideways first, then up, then two sideways
// (the long piece needs two to leave a wall).
constexpr std::array<QPoint, 7> kKicks = {QPoint(0, 0),  QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1),
                                          QPoint(-2, 0), QPoint(2, 0),  QPoint(0, 1)};

}  // namespace

std::array<QPoint, 4> cellsOf(const Piece& piece) {
    const Shape& shape = kShapes[static_cast<size_t>(piece.kind)];
    std::array<QPoint, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        QPoint c = shape.cells[i];
        for (int r = 0; r < (piece.rotation & 3); ++r) c = QPoint(shape.box - 1 - c.y(), c.x());
        out[i] = c + QPoint(piece.x, piece.y);
    }
    return out;
}

Game::Game(unsigned seed) : m_rng(seed) {
    m_next = draw();
    spawn(draw());
}

Kind Game::draw() {
    // A shuffled bag of all seven: no long wait for the long piece, no flood of one kind.
    if (m_bag.empty()) {
        m_bag = {I, O, T, S, Z, J, L};
        std::shuffle(m_bag.begin(), m_bag.end(), m_rng);
    }
    const Kind k = m_bag.back();
    m_bag.pop_back();
    return k;
}

bool Game::fits(const Piece& piece) const {
    for (QPoint c : cellsOf(piece)) {
        if (c.x() < 0 || c.x() >= kWidth || c.y() >= kHeight) return false;
        if (c.y() >= 0 && m_grid[static_cast<size_t>(c.y())][static_cast<size_t>(c.x())] != 0) return false;
    }
    return true;
}

void Game::spawn(Kind kind) {
    const int box = kShapes[static_cast<size_t>(kind)].box;
    m_current = Piece{kind, 0, (kWidth - box) / 2, kind == I ? -1 : 0};
    if (!fits(m_current)) m_over = true;
}

bool Game::left() {
    Piece p = m_current;
    --p.x;
    if (m_over || !fits(p)) return false;
    m_current = p;
    return true;
}

bool Game::right() {
    Piece p = m_current;
    ++p.x;
    if (m_over || !fits(p)) return false;
    m_current = p;
    return true;
}

bool Game::rotate() {
    if (m_over || m_current.kind == O) return false;
    Piece turned = m_current;
    turned.rotation = (turned.rotation + 1) & 3;
    for (QPoint kick : kKicks) {
        Piece p = turned;
        p.x += kick.x();
        p.y += kick.y();
        if (fits(p)) {
            m_current = p;
            return true;
        }
    }
    return false;
}

bool Game::down() {
    if (m_over) return false;
    Piece p = m_current;
    ++p.y;
    if (fits(p)) {
        m_current = p;
        return true;
    }
    lock();
    return false;
}

int Game::hardDrop() {
    if (m_over) return 0;
    const Piece target = landing();
    const int rows = target.y - m_current.y;
    m_current = target;
    lock();
    return rows;
}

Piece Game::landing() const {
    Piece p = m_current;
    for (Piece q = p; fits(q); ++q.y) p = q;
    return p;
}

int Game::dropIntervalMs() const {
    if (m_easy && m_lines < kEasyLines) return 1600;
    return std::max(250, 1000 - (level() - 1) * 75);
}

void Game::easyStart() {
    m_grid = Grid{};
    spawn(O);
    for (int row = kHeight - 2; row < kHeight; ++row)
        for (int col = 0; col < kWidth; ++col)
            if (col < m_current.x || col > m_current.x + 1)
                m_grid[static_cast<size_t>(row)][static_cast<size_t>(col)] = 1 + (col % kKinds);
    m_easy = true;
}

void Game::lock() {
    m_lastCleared.clear();
    bool outside = false;
    for (QPoint c : cellsOf(m_current)) {
        if (c.y() < 0) {
            outside = true;
            continue;
        }
        m_grid[static_cast<size_t>(c.y())][static_cast<size_t>(c.x())] = m_current.kind + 1;
    }
    Grid kept{};
    int to = kHeight - 1;
    for (int row = kHeight - 1; row >= 0; --row) {
        const auto& r = m_grid[static_cast<size_t>(row)];
        if (std::all_of(r.begin(), r.end(), [](int v) { return v != 0; })) {
            m_lastCleared.push_back(row);
            continue;
        }
        kept[static_cast<size_t>(to--)] = r;
    }
    m_grid = kept;
    m_lines += static_cast<int>(m_lastCleared.size());
    if (outside && m_lastCleared.empty()) {
        m_over = true;  // locked above the top of the well
        return;
    }
    spawn(m_next);
    m_next = draw();
}

}  // namespace zlkfs::blocks
