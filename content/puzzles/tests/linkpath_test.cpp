// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <map>

#include "linkpath.h"

using namespace zlkfs::llk;

namespace {

// Rows of letters: '.' is empty, each letter a kind.
Board boardOf(const std::vector<std::string>& rows) {
    Board b(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < b.rows; ++y)
        for (int x = 0; x < b.cols; ++x) {
            const char c = rows[static_cast<size_t>(y)][static_cast<size_t>(x)];
            b.set(QPoint(x, y), c == '.' ? 0 : c - 'A' + 1);
        }
    return b;
}

// Checks a path on its own terms: it starts and ends at the tiles, runs in straight segments through
// free cells only, and returns its number of turns (-1 when malformed).
int turnsOf(const Board& b, const std::vector<QPoint>& path, QPoint a, QPoint z) {
    if (path.size() < 2 || path.front() != a || path.back() != z) return -1;
    for (size_t i = 1; i < path.size(); ++i) {
        const QPoint d = path[i] - path[i - 1];
        if ((d.x() != 0) == (d.y() != 0)) return -1;
        const QPoint step((d.x() > 0) - (d.x() < 0), (d.y() > 0) - (d.y() < 0));
        for (QPoint c = path[i - 1] + step; c != path[i]; c += step)
            if (!b.isFree(c)) return -1;
        if (i + 1 < path.size() && !b.isFree(path[i])) return -1;
    }
    return static_cast<int>(path.size()) - 2;
}

void replay(Board board, const Pairs& order) {
    for (const auto& [a, b] : order) {
        ASSERT_EQ(board.at(a), board.at(b));
        ASSERT_FALSE(findPath(board, a, b).empty()) << "pair not joinable when taken";
        board.set(a, 0);
        board.set(b, 0);
    }
    EXPECT_EQ(board.remaining(), 0);
}

}  // namespace

TEST(LinkPath, TurnsTable) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        QPoint a, b;
        int turns;  // -1: no path
    };
    const Case cases[] = {
        {"neighbours", {"AA"}, {0, 0}, {1, 0}, 0},
        {"straight over empty cells", {"A..A"}, {0, 0}, {3, 0}, 0},
        {"straight in a column", {"A", ".", "A"}, {0, 0}, {0, 2}, 0},
        {"one turn at a free corner", {"AB", ".A"}, {0, 0}, {1, 1}, 1},
        {"two turns inside the board", {"A.B", "B.B", "B.A"}, {0, 0}, {2, 2}, 2},
        {"around the top edge", {"ABBA", "BBBB"}, {0, 0}, {3, 0}, 2},
        {"around the left edge", {"A", "B", "A"}, {0, 0}, {0, 2}, 2},
        {"walled in", {"BBBB", "ABBA", "BBBB"}, {0, 1}, {3, 1}, -1},
        {"only three turns would do",
         {"BBBBBB", "BA.BBB", "BB.BBB", "BB...B", "BBBB.B", "BBBBAB"},
         {1, 1},
         {4, 5},
         -1},
        {"different pictures", {"AB"}, {0, 0}, {1, 0}, -1},
        {"the same tile twice", {"AA"}, {0, 0}, {0, 0}, -1},
        {"an empty cell", {"A.A"}, {0, 0}, {1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Board b = boardOf(c.rows);
        const std::vector<QPoint> path = findPath(b, c.a, c.b);
        if (c.turns < 0) {
            EXPECT_TRUE(path.empty());
            continue;
        }
        EXPECT_EQ(turnsOf(b, path, c.a, c.b), c.turns);
        // The path is the same found from the other end.
        EXPECT_EQ(turnsOf(b, findPath(b, c.b, c.a), c.b, c.a), c.turns);
    }
}

TEST(LinkPath, DealsAreFullAndSolvable) {
    struct Size {
        int cols, rows, kinds;
    };
    for (Size s : {Size{4, 4, 4}, Size{6, 4, 8}, Size{6, 6, 12}, Size{8, 6, 16}, Size{10, 6, 20}}) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            SCOPED_TRACE(testing::Message() << s.cols << "x" << s.rows << " seed " << seed);
            std::mt19937 rng(seed);
            Pairs proof;
            const Board b = deal(s.cols, s.rows, s.kinds, rng, &proof);
            EXPECT_EQ(b.remaining(), s.cols * s.rows);
            std::map<int, int> counts;
            for (int k : b.cells) ++counts[k];
            for (const auto& [kind, n] : counts) {
                EXPECT_TRUE(kind >= 1 && kind <= s.kinds);
                EXPECT_EQ(n % 2, 0) << "kind " << kind;
            }
            EXPECT_EQ(static_cast<int>(counts.size()), std::min(s.kinds, s.cols * s.rows / 2));
            replay(b, proof);
        }
    }
}

TEST(LinkPath, ShuffleUnsticksAndKeepsTheTiles) {
    // Both pairs sit on a diagonal, each blocked by the other pair: no move is left.
    Board b = boardOf({"AB", "BA"});
    ASSERT_FALSE(findPair(b).has_value());
    for (unsigned seed = 1; seed <= 10; ++seed) {
        Board shuffled = b;
        std::mt19937 rng(seed);
        Pairs proof;
        shuffle(shuffled, rng, &proof);
        std::multiset<int> before(b.cells.begin(), b.cells.end()),
            after(shuffled.cells.begin(), shuffled.cells.end());
        EXPECT_EQ(before, after);
        EXPECT_TRUE(findPair(shuffled).has_value());
        replay(shuffled, proof);
    }
    // A half-cleared board keeps its empty cells empty.
    Board partial = boardOf({"A..B", ".CB.", "C..A"});
    std::mt19937 rng(3);
    Pairs proof;
    shuffle(partial, rng, &proof);
    for (QPoint p : {QPoint(1, 0), QPoint(2, 0), QPoint(0, 1), QPoint(3, 1), QPoint(1, 2), QPoint(2, 2)})
        EXPECT_EQ(partial.at(p), 0);
    replay(partial, proof);
}
