// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Falling blocks (超级方块): the seven pieces of four squares fall into a well ten wide and twenty
// deep; full rows clear. Row 0 is the top. Plain rules: the widget calls them from keys, buttons and
// its gravity timer.
#include <QPoint>
#include <array>
#include <random>
#include <vector>

namespace zlkfs::blocks {

enum Kind { I, O, T, S, Z, J, L };
inline constexpr int kKinds = 7;
inline constexpr int kWidth = 10;
inline constexpr int kHeight = 20;

struct Piece {
    Kind kind = T;
    int rotation = 0;  // quarter turns clockwise, 0..3
    int x = 0;         // left column of the piece's box
    int y = 0;         // top row of the piece's box
};

// The four cells a piece covers on the board.
std::array<QPoint, 4> cellsOf(const Piece& piece);

class Game {
public:
    using Grid = std::array<std::array<int, kWidth>, kHeight>;  // 0 empty, else kind + 1

    explicit Game(unsigned seed);

    const Grid& grid() const { return m_grid; }
    Grid& grid() { return m_grid; }  // tests build boards directly
    const Piece& current() const { return m_current; }
    void setCurrent(const Piece& piece) { m_current = piece; }
    Kind next() const { return m_next; }

    bool fits(const Piece& piece) const;
    bool left();
    bool right();
    // Turns clockwise; beside a wall or a block the piece may step aside (a kick) to make room.
    bool rotate();
    // One row down; when it cannot go further the piece locks, rows clear and the next piece comes.
    // Returns false when the piece locked.
    bool down();
    int hardDrop();  // rows fallen
    // Where the piece would land (for the faint shadow).
    Piece landing() const;

    bool over() const { return m_over; }
    int lines() const { return m_lines; }
    int level() const { return 1 + m_lines / 8; }  // grows slowly
    // Time between two gravity steps: from a calm second down to a quarter.
    int dropIntervalMs() const;
    // Rows cleared by the last lock, from the board before they closed up (for the sparkle).
    const std::vector<int>& lastCleared() const { return m_lastCleared; }
    // Starts the next piece at the top; the game is over when it does not fit.
    void spawn(Kind kind);
    // The easy start every game opens with: the two bottom rows stand ready but for the gap right
    // under a square piece, which falls first, so dropping it clears two rows at once; and the first
    // rows fall slower. A small child wins their first lines before the game grows.
    void easyStart();

private:
    Grid m_grid{};
    Piece m_current;
    Kind m_next = T;
    std::mt19937 m_rng;
    std::vector<Kind> m_bag;
    bool m_over = false;
    bool m_easy = false;
    int m_lines = 0;
    std::vector<int> m_lastCleared;
    Kind draw();
    void lock();
};

}  // namespace zlkfs::blocks
