// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the three small games: picture sudoku, memory cards, whack-a-mole.
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <tuple>

#include <set>

#include "memory.h"
#include "moles.h"
#include "sudoku.h"

using namespace zlkfs;

TEST(PictureSudoku, PuzzlesHaveOneSolutionAndPlayThrough) {
    for (int blanks : {4, 6, 8, 10}) {
        for (unsigned seed = 1; seed <= 15; ++seed) {
            SCOPED_TRACE(testing::Message() << blanks << " blanks, seed " << seed);
            std::mt19937 rng(seed);
            const sudoku::Grid solution = sudoku::randomSolution(rng);
            ASSERT_TRUE(sudoku::complete(solution));
            sudoku::Grid puzzle = sudoku::makePuzzle(solution, blanks, rng);
            int empty = 0;
            for (int i = 0; i < 16; ++i) {
                if (puzzle[static_cast<size_t>(i)] == 0) {
                    ++empty;
                } else {
                    EXPECT_EQ(puzzle[static_cast<size_t>(i)], solution[static_cast<size_t>(i)]);
                }
            }
            EXPECT_EQ(empty, blanks);
            EXPECT_EQ(sudoku::countSolutions(puzzle), 1);
            // Played through: the right picture always fits where it belongs, and a picture already in
            // the row is refused.
            for (int i = 0; i < 16; ++i) {
                if (puzzle[static_cast<size_t>(i)] != 0) continue;
                EXPECT_TRUE(sudoku::fits(puzzle, i, solution[static_cast<size_t>(i)]));
                for (int c = (i / 4) * 4; c < (i / 4) * 4 + 4; ++c) {
                    if (puzzle[static_cast<size_t>(c)] != 0) {
                        EXPECT_FALSE(sudoku::fits(puzzle, i, puzzle[static_cast<size_t>(c)]));
                    }
                }
                puzzle[static_cast<size_t>(i)] = solution[static_cast<size_t>(i)];
            }
            EXPECT_TRUE(sudoku::complete(puzzle));
        }
    }
    sudoku::Grid broken{1, 1, 3, 4, 3, 4, 1, 2, 2, 3, 4, 1, 4, 2, 2, 3};
    EXPECT_FALSE(sudoku::complete(broken));
}

TEST(PictureSudoku, RefusalNamesWhereThePictureAlreadyIs) {
    // 1 . . .
    // . . 2 .
    // . 3 . .
    // . . . .
    const sudoku::Grid grid{1, 0, 0, 0, 0, 0, 2, 0, 0, 3, 0, 0, 0, 0, 0, 0};
    using P = sudoku::Place;
    const struct {
        int cell, value;
        P place;
        int other;
    } cases[] = {
        {3, 1, P::Row, 0},      // row only
        {12, 1, P::Column, 0},  // column only
        {5, 1, P::Box, 0},      // box only
        {14, 2, P::Column, 6},  // another picture, another column
        {1, 1, P::Row, 0},      // row and box: the row is the plainer reason
        {13, 3, P::Column, 9},  // column and box: the column
        {15, 1, P::None, -1},   // keeps every rule
        {10, 4, P::None, -1},   // a picture not on the board yet
        {0, 1, P::None, -1},    // a cell never clashes with itself
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "picture " << c.value << " at cell " << c.cell);
        const sudoku::Clash clash = sudoku::clash(grid, c.cell, c.value);
        EXPECT_EQ(clash.place, c.place);
        EXPECT_EQ(clash.cell, c.other);
        EXPECT_EQ(sudoku::fits(grid, c.cell, c.value), c.place == P::None);
    }
}

TEST(PictureSudoku, RefusalWordsNameThePicture) {
    using P = sudoku::Place;
    const struct {
        P place;
        const char *name, *namePinyin, *hanzi, *pinyin;
    } cases[] = {
        {P::Row, "小猫", "xiǎo māo", "这一行已经有小猫了，再想一想吧。",
         "zhè yì háng yǐ jīng yǒu xiǎo māo le zài xiǎng yi xiǎng ba"},
        {P::Column, "小猫", "xiǎo māo", "这一列已经有小猫了，再想一想吧。",
         "zhè yí liè yǐ jīng yǒu xiǎo māo le zài xiǎng yi xiǎng ba"},
        {P::Box, "小兔子", "xiǎo tù zi", "这个小方块里已经有小兔子了，再想一想吧。",
         "zhè ge xiǎo fāng kuài lǐ yǐ jīng yǒu xiǎo tù zi le zài xiǎng yi xiǎng ba"},
        {P::None, "小猫", "xiǎo māo", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hanzi);
        const sudoku::Words words =
            sudoku::clashWords(c.place, QString::fromUtf8(c.name), QString::fromUtf8(c.namePinyin));
        EXPECT_EQ(words.hanzi, QString::fromUtf8(c.hanzi));
        EXPECT_EQ(words.pinyin, QString::fromUtf8(c.pinyin));
    }
}

// Which kinds count as missed: only a first card whose partner had been seen, followed by a wrong
// second card. Each case: the deal, the cards turned in pairs, the kinds missed.
TEST(MemoryCards, MissedKindsTable) {
    const struct {
        const char* what;
        std::vector<int> deal;
        std::vector<int> turns;
        std::set<int> missed;
    } cases[] = {
        {"all matched at once", {0, 0, 1, 1}, {0, 1, 2, 3}, {}},
        {"a guess with nothing seen is no miss", {0, 1, 0, 1}, {0, 1, 0, 2, 1, 3}, {}},
        {"partner seen, wrong card turned", {0, 1, 2, 0, 1, 2}, {0, 1, 3, 2, 3, 0, 1, 4, 2, 5}, {0}},
        {"forgot twice, both kinds", {0, 1, 1, 0}, {0, 1, 1, 0, 3, 1, 2, 0, 2, 1, 0, 3}, {0, 1}},
        {"the second card known but the first new", {0, 1, 2, 1, 2, 0}, {1, 2, 0, 4, 4, 2, 0, 5, 1, 3}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        memory::Game g(c.deal);
        for (size_t i = 0; i + 1 < c.turns.size(); i += 2) {
            g.turn(c.turns[i]);
            g.turn(c.turns[i + 1]);
            g.turnBack();
        }
        EXPECT_TRUE(g.finished());
        std::set<int> missed;
        for (int k = 0; k < static_cast<int>(c.deal.size()) / 2; ++k)
            if (g.missed(k)) missed.insert(k);
        EXPECT_EQ(missed, c.missed);
    }
}

TEST(MemoryCards, TurnsTable) {
    memory::Game g({0, 1, 0, 1});
    EXPECT_EQ(g.turn(0), memory::Turn::First);
    EXPECT_EQ(g.turn(0), memory::Turn::Ignored);  // already up
    EXPECT_EQ(g.turn(1), memory::Turn::NoMatch);
    EXPECT_TRUE(g.waitingToTurnBack());
    EXPECT_EQ(g.turn(2), memory::Turn::Ignored);  // two are showing: wait
    g.turnBack();
    EXPECT_FALSE(g.faceUp(0));
    EXPECT_FALSE(g.faceUp(1));
    EXPECT_EQ(g.turn(0), memory::Turn::First);
    EXPECT_EQ(g.turn(2), memory::Turn::Match);
    EXPECT_TRUE(g.matched(0) && g.matched(2));
    EXPECT_EQ(g.turn(2), memory::Turn::Ignored);
    EXPECT_EQ(g.turn(1), memory::Turn::First);
    EXPECT_EQ(g.turn(3), memory::Turn::Match);
    EXPECT_TRUE(g.finished());
    EXPECT_EQ(g.tries(), 3);
    EXPECT_EQ(g.stars(), 3);  // 1.5 tries a pair
    memory::Game slow({0, 0, 1, 1});
    for (int i = 0; i < 4; ++i) {  // three misses before each match
        slow.turn(0);
        slow.turn(2);
        slow.turnBack();
    }
    EXPECT_EQ(slow.turn(0), memory::Turn::First);
    EXPECT_EQ(slow.turn(1), memory::Turn::Match);
    EXPECT_EQ(slow.turn(2), memory::Turn::First);
    EXPECT_EQ(slow.turn(3), memory::Turn::Match);
    EXPECT_EQ(slow.tries(), 6);
    EXPECT_EQ(slow.stars(), 1);
}

TEST(MemoryCards, PlayedThroughWithAPerfectMemory) {
    for (int pairs : {4, 6, 8, 10, 12}) {
        std::mt19937 rng(static_cast<unsigned>(pairs));
        memory::Game g(pairs, rng);
        ASSERT_EQ(g.size(), pairs * 2);
        std::vector<int> seen(static_cast<size_t>(pairs), -1);
        for (int card = 0; card < g.size(); ++card) {
            if (g.matched(card)) continue;
            const memory::Turn first = g.turn(card);
            ASSERT_EQ(first, memory::Turn::First);
            const int partner = seen[static_cast<size_t>(g.kind(card))];
            if (partner >= 0 && partner != card) {
                EXPECT_EQ(g.turn(partner), memory::Turn::Match);
                continue;
            }
            seen[static_cast<size_t>(g.kind(card))] = card;
            // Turn the next unknown card as the second one.
            int second = card + 1;
            while (second < g.size() && g.matched(second)) ++second;
            const memory::Turn t = g.turn(second);
            if (t == memory::Turn::NoMatch) {
                const int k = g.kind(second);
                g.turnBack();
                if (seen[static_cast<size_t>(k)] < 0) seen[static_cast<size_t>(k)] = second;
            }
        }
        EXPECT_TRUE(g.finished()) << pairs;
        EXPECT_GE(g.stars(), 1);
    }
}

TEST(Moles, PaceGrowsGentlyWithTheLevel) {
    moles::Pace previous = moles::paceFor(1);
    EXPECT_EQ(previous.maxUp, 1) << "level 1: one mole at a time";
    EXPECT_GE(previous.upMs, 2000) << "level 1: time enough for small hands";
    for (int level = 2; level <= 8; ++level) {
        const moles::Pace p = moles::paceFor(level);
        EXPECT_LE(p.upMs, previous.upMs);
        EXPECT_LE(p.gapMs, previous.gapMs);
        EXPECT_GE(p.maxUp, previous.maxUp);
        EXPECT_GE(p.upMs, 900) << "never frantic";
        previous = p;
    }
}

TEST(Moles, RoundPlayedThrough) {
    for (int level : {1, 4, 8}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const moles::Pace pace = moles::paceFor(level);
        moles::Field field(pace, 5);
        int maxUpSeen = 0, missedTouches = 0;
        bool touchedAfterEnd = false;
        // Past the end of the round too, until the last moles have sunk.
        for (int t = 0; t < pace.roundMs + 2000; t += 16) {
            field.advance(16);
            int up = 0;
            for (int i = 0; i < pace.holes; ++i) {
                const moles::State s = field.holes()[static_cast<size_t>(i)].state;
                up += s != moles::State::Down && s != moles::State::Hit;
                // A quick child hits each mole once it is fully up.
                if (s == moles::State::Up) {
                    EXPECT_TRUE(field.whack(i));
                }
            }
            maxUpSeen = std::max(maxUpSeen, up);
            missedTouches += !field.whack(pace.holes);  // a touch beside the holes counts for nothing
        }
        EXPECT_LE(maxUpSeen, pace.maxUp);
        EXPECT_GT(field.shown(), 5);
        EXPECT_EQ(field.hits(), field.shown());
        EXPECT_EQ(field.stars(), 3);
        EXPECT_GT(missedTouches, 0);
        // After the end no new mole rises.
        const int shown = field.shown();
        field.advance(5000);
        EXPECT_EQ(field.shown(), shown);
        touchedAfterEnd = field.whack(0);
        EXPECT_FALSE(touchedAfterEnd);
    }
    // A child who never hits still finishes with a star.
    moles::Field idle(moles::paceFor(1), 9);
    idle.advance(moles::paceFor(1).roundMs);
    EXPECT_EQ(idle.hits(), 0);
    EXPECT_EQ(idle.stars(), 1);
}

// The game sleeps between frames while nothing moves: quietMs() must never promise quiet across a
// change (a mole would jump), nor ask for frames while all is still. Over whole rounds, with a child
// hitting some of the moles: for q = quietMs(), q - 1 ms later everything looks the same, q ms later
// something has changed; a moving mole means 0; after the round's last mole, quiet for good.
TEST(Moles, QuietMeansNothingChangesUntilItEnds) {
    using Look = std::tuple<std::vector<moles::State>, std::vector<double>, int, bool>;
    auto look = [](const moles::Field& f) {
        Look l;
        for (int i = 0; i < f.pace().holes; ++i) {
            std::get<0>(l).push_back(f.holes()[static_cast<size_t>(i)].state);
            std::get<1>(l).push_back(f.height(i));
        }
        std::get<2>(l) = f.shown();
        std::get<3>(l) = f.over();
        return l;
    };
    for (int level : {1, 4, 8}) {
        for (unsigned seed : {5u, 11u}) {
            SCOPED_TRACE(testing::Message() << "level " << level << ", seed " << seed);
            const moles::Pace pace = moles::paceFor(level);
            moles::Field field(pace, seed);
            std::mt19937 child(seed);
            int quietSteps = 0, movingSteps = 0;
            for (int t = 0; t < pace.roundMs + 2000; t += 16) {
                field.advance(16);
                for (int i = 0; i < pace.holes; ++i)
                    if (field.holes()[static_cast<size_t>(i)].state == moles::State::Up && child() % 40 == 0)
                        field.whack(i);
                const int q = field.quietMs();
                bool moving = false;
                for (const moles::Hole& h : field.holes())
                    moving |= h.state == moles::State::Rising || h.state == moles::State::Sinking ||
                              h.state == moles::State::Hit;
                if (moving) {
                    ASSERT_EQ(q, 0) << "at " << t << " ms";
                    ++movingSteps;
                    continue;
                }
                if (q == std::numeric_limits<int>::max()) {
                    ASSERT_TRUE(field.over()) << "still for good before the end, at " << t << " ms";
                    moles::Field later = field;
                    later.advance(5000);
                    EXPECT_EQ(look(later), look(field));
                    continue;
                }
                ASSERT_GT(q, 0) << "a frame asked for while nothing moves, at " << t << " ms";
                ++quietSteps;
                moles::Field before = field, at = field;
                before.advance(q - 1);
                ASSERT_EQ(look(before), look(field)) << "changed within " << q << " ms, at " << t << " ms";
                at.advance(q);
                ASSERT_NE(look(at), look(field)) << "still after " << q << " ms, at " << t << " ms";
            }
            EXPECT_GT(quietSteps, 0);
            EXPECT_GT(movingSteps, 0);
        }
    }
}

TEST(Moles, HolesAreDugInTheMeadowNotTheSky) {
    struct Case {
        QSizeF stage;
        int holes;
        double grassTop;
    } cases[] = {{QSizeF(900, 579), 6, 313},
                 {QSizeF(900, 579), 9, 313},
                 {QSizeF(1280, 705), 9, 391},  // the window over a whole 1280x800 screen
                 {QSizeF(1800, 1158), 9, 680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holes << " holes, " << c.stage.height() << " high");
        const std::vector<QRectF> holes = moles::holeRects(c.stage, c.holes, c.grassTop);
        ASSERT_EQ(static_cast<int>(holes.size()), c.holes);
        for (size_t i = 0; i < holes.size(); ++i) {
            EXPECT_GT(holes[i].top(), c.grassTop) << i;  // on the grass
            // The rim, not just the hole, keeps a finger's margin from every edge of the stage (the
            // bottom row's rim ended 5 px above the edge).
            const QRectF inner =
                QRectF(QPointF(0, 0), c.stage)
                    .adjusted(moles::kHoleMargin, 0, -moles::kHoleMargin, -moles::kHoleMargin);
            EXPECT_TRUE(inner.contains(moles::holeRim(holes[i])))
                << i << ": rim ends " << c.stage.height() - moles::holeRim(holes[i]).bottom()
                << " above the edge";
            EXPECT_GT(holes[i].width(), 60) << i;  // big enough for a small finger
            for (size_t j = i + 1; j < holes.size(); ++j)
                EXPECT_FALSE(holes[i].intersects(holes[j])) << i << "/" << j;
        }
    }
}

// The page is laid out in logical units: the same stage gives the same holes whatever the screen's
// scale, and a stage twice as large (what a size in device pixels would give at scale 2) gives a
// different layout, not the same one doubled, the margin staying a fixed number of units.
TEST(Moles, HolesKeepTheirMarginInUnitsNotInProportion) {
    struct Case {
        QSizeF stage;
        int holes;
        double grassTop;
    } cases[] = {{QSizeF(900, 579), 6, 313}, {QSizeF(900, 579), 9, 313}, {QSizeF(1800, 1158), 6, 680}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.holes << " holes, " << c.stage.height() << " high");
        double lowest = 0;
        for (const QRectF& h : moles::holeRects(c.stage, c.holes, c.grassTop))
            lowest = std::max(lowest, moles::holeRim(h).bottom());
        EXPECT_NEAR(c.stage.height() - lowest, moles::kHoleMargin, 1.0);
    }
}

TEST(Moles, CloudsShowWholeBetweenTheScoreAndTheHill) {
    struct Case {
        QSizeF stage;
        double skyBottom;
    } cases[] = {{QSizeF(900, 579), 271}, {QSizeF(1280, 705), 327}, {QSizeF(1800, 1158), 581}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stage.width() << "x" << c.stage.height());
        const auto clouds = moles::clouds(c.stage, c.skyBottom);
        ASSERT_EQ(clouds.size(), 2u);
        for (const moles::Cloud& cloud : clouds) {
            const QRectF b = cloud.bounds();
            EXPECT_GE(b.top(), moles::kScoreRowBottom);  // under the score, never cut by the top edge
            EXPECT_LE(b.bottom(), c.skyBottom);          // in the sky, not over the hill
            EXPECT_GE(b.left(), 0);
            EXPECT_LE(b.right(), c.stage.width());
            EXPECT_GT(cloud.size, 30);  // a cloud, not a speck
        }
        EXPECT_FALSE(clouds[0].bounds().intersects(clouds[1].bounds()));
    }
}
