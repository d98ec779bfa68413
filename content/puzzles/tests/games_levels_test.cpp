// SPDX-License-Identifier: GPL-3.0-or-later
// The games of one activity keep their own level: what one game reached neither raises nor lowers
// another, the level and streak of each are kept between visits, the activity's one old level is moved
// into every game at once, and the activity's header shows all the stars and the highest level.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <array>

#include <kit/activity.h>
#include <kit/progress.h>
#include <kit/voice.h>

#include "common.h"

namespace {

class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", (m_dir.path() + "/data").toUtf8());
        qputenv("XDG_STATE_HOME", (m_dir.path() + "/state").toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_dir.path() + "/config").toUtf8());
        static int argc = 1;
        static char name[] = "puzzles_games_test";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QTemporaryDir m_dir;
    QApplication* m_app = nullptr;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

constexpr std::array<const char*, 2> kGames{"九宫格", "图片数独"};

kit::Progress game(const kit::Activity& a, int i) {
    return kit::Progress(QString::fromUtf8(a.info().id), QString::fromUtf8(kGames[static_cast<size_t>(i)]));
}

TEST(GamesLevels, OldLevelMovesIntoEveryGameOnceThenEachGrowsAlone) {
    const kit::ActivityInfo info{"zlkfs_test_games", "趣味九宫", "qù wèi jiǔ gōng"};
    kit::Activity a(info);
    a.setLevel(3);  // what an older version kept for the activity as a whole
    a.addStars(10);
    zlkfs::moveInGames(a, kGames.data(), kGames.size());
    EXPECT_EQ(game(a, 0).level(), 3);
    EXPECT_EQ(game(a, 1).level(), 3);

    // Two good sliding rounds raise the sliding game; the sudoku stays where it was moved in.
    for (int round = 0; round < 2; ++round) {
        kit::Progress sliding = game(a, 0);
        zlkfs::countRound(a, sliding, 3, true, 10);
    }
    EXPECT_EQ(game(a, 0).level(), 4);
    EXPECT_EQ(game(a, 0).stars(), 6);
    EXPECT_EQ(game(a, 1).level(), 3);
    EXPECT_EQ(game(a, 1).stars(), 0);
    EXPECT_EQ(a.progress().level(), 4) << "the header shows the highest of its games";
    EXPECT_EQ(a.progress().stars(), 16) << "and all their stars";

    // Opening again later never moves the whole's new level into the game not yet played on.
    zlkfs::moveInGames(a, kGames.data(), kGames.size());
    EXPECT_EQ(game(a, 1).level(), 3);
    EXPECT_EQ(game(a, 0).level(), 4);
}

TEST(GamesLevels, StreakIsTheGamesOwnAndALevelStopsAtTheTop) {
    const kit::ActivityInfo info{"zlkfs_test_streaks", "趣味九宫", "qù wèi jiǔ gōng"};
    kit::Activity a(info);
    zlkfs::moveInGames(a, kGames.data(), kGames.size());
    const struct {
        int game;
        bool good;
        int levelAfter;  // of that game
    } rounds[] = {
        {0, true, 1},                 // one good round: not yet
        {1, true, 1},                 // the other game's good round does not finish the first game's streak
        {0, false, 1},                // a round not good starts the streak again
        {0, true, 1},  {0, true, 2},  // two in a row
        {1, true, 2},                 // the sudoku's second good round in a row
        {0, true, 2},  {0, true, 2},  // top 2: no further
    };
    for (const auto& r : rounds) {
        SCOPED_TRACE(testing::Message() << "game " << r.game << " good " << r.good);
        kit::Progress p = game(a, r.game);  // read afresh, as a page opened again would
        zlkfs::countRound(a, p, r.good ? 3 : 1, r.good, 2);
        EXPECT_EQ(game(a, r.game).level(), r.levelAfter);
    }
    EXPECT_EQ(a.progress().level(), 2);
}

// A game of new content starts at level 1 while the others take the old level; once it has its own,
// opening again leaves it as it is.
TEST(GamesLevels, ANewGameStartsAtItsBeginning) {
    const kit::ActivityInfo info{"zlkfs_test_fresh", "益智游戏", "yì zhì yóu xì"};
    kit::Activity a(info);
    a.setLevel(4);
    // The new game's own rises are announced, though the header's level (the highest) stays.
    QStringList said;
    QObject listener;
    QObject::connect(&kit::voice(), &kit::Voice::said, &listener,
                     [&](kit::SpeechJob*, const kit::Speech& speech, kit::Voice::Turn) {
                         for (const kit::Utterance& u : speech) said << u.text;
                     });
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        zlkfs::startGameFresh(a, kGames[1]);
        zlkfs::moveInGames(a, kGames.data(), kGames.size());
        EXPECT_EQ(game(a, 0).level(), 4);
        EXPECT_EQ(game(a, 1).level(), visit == 0 ? 1 : 2);
        kit::Progress fresh = game(a, 1);
        zlkfs::countRound(a, fresh, 3, true, 10);
        zlkfs::countRound(a, fresh, 3, true, 10);
    }
    EXPECT_EQ(game(a, 1).level(), 3);
    EXPECT_EQ(a.progress().level(), 4);
    EXPECT_EQ(said, (QStringList{"升级啦！第二关！", "升级啦！第三关！"}));
}

// An activity of one game: the streak of its last round is saved, so one good round, closing, and one
// more good round at the next visit are two in a row.
TEST(GamesLevels, TheStreakOfAWholeActivityOutlivesTheVisit) {
    const kit::ActivityInfo info{"zlkfs_test_visits", "打地鼠", "dǎ dì shǔ"};
    {
        kit::Activity visit(info);
        zlkfs::countRound(visit, true, 0);
    }
    EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id)).extra().value("streak").toInt(), 1);
    kit::Activity next(info);
    EXPECT_EQ(next.progress().level(), 1);
    zlkfs::countRound(next, true, 0);
    EXPECT_EQ(next.progress().level(), 2);
    EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id)).level(), 2);
}

}  // namespace
