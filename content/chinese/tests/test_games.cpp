// SPDX-License-Identifier: GPL-3.0-or-later
// The short games at the end of a lesson page (听字找字) and in 认识笔画 (认一认), played by a simulated
// child on the shipped tables with seeded draws: every question is well-formed (the answer once among
// distinct choices, what is said names it), and what the child misses comes back more often than what
// it knows.
#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <map>
#include <set>

#include <kit/activity.h>
#include <kit/mastery.h>
#include <kit/progress.h>
#include <kit/record.h>

#include "games.h"
#include "strokes.h"
#include "tables.h"
#include "ui.h"

namespace {

struct Games : ::testing::Test {
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "test";
        static char* argv[] = {name, nullptr};
        if (!qApp) new QApplication(argc, argv);
    }
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
        qputenv("HOME", QFile::encodeName(home.path()));
    }
    QTemporaryDir home;
    QString error;
};

// Plays `questions` questions; the child answers `missed` wrong at its first try and everything else
// right, each result recorded as the quiz page records it. Returns how often each item was asked.
template <class Make>
std::map<QString, int> play(Make make, kit::Mastery& mastery, const QString& missed, int questions) {
    std::map<QString, int> asked;
    for (int i = 0; i < questions; ++i) {
        const yw::Question q = make();
        ++asked[q.item];
        mastery.record(q.item, q.item != missed);
    }
    return asked;
}

int mostAskedOther(const std::map<QString, int>& asked, const QString& except) {
    int most = 0;
    for (const auto& [item, n] : asked)
        if (item != except) most = std::max(most, n);
    return most;
}

TEST_F(Games, ALessonQuestionAsksOneOfItsCharactersAmongDistinctOnes) {
    const auto cards = yw::loadHanzi(QStringLiteral("hanzi_shang.tsv"), &error);
    ASSERT_TRUE(cards) << error.toStdString();
    // A full list page, a short last page, and a page of one.
    for (int size : {24, 5, 1}) {
        SCOPED_TRACE(size);
        const std::vector<yw::HanziCard> lesson(cards->begin(), cards->begin() + size);
        kit::Mastery mastery(QStringLiteral("lesson_test"), {}, 11);
        std::mt19937 rng(5);
        for (int i = 0; i < 40; ++i) {
            const yw::Question q = yw::characterQuestion(lesson, mastery, rng);
            ASSERT_EQ(int(q.choices.size()), std::min(size, 4));
            ASSERT_GE(q.answer, 0);
            ASSERT_LT(q.answer, int(q.choices.size()));
            ASSERT_EQ(q.names.size(), q.choices.size());
            EXPECT_EQ(q.names[q.answer], q.item);
            EXPECT_EQ(std::set<QString>(q.names.begin(), q.names.end()).size(), q.choices.size());
            const auto asked = std::find_if(lesson.begin(), lesson.end(),
                                            [&](const yw::HanziCard& c) { return c.hanzi == q.item; });
            ASSERT_NE(asked, lesson.end()) << q.item.toStdString();
            // The character is said, then in its first word: "天，天空的天".
            ASSERT_EQ(q.prompt.size(), 3u);
            EXPECT_EQ(q.prompt[1].text, q.item);
            EXPECT_EQ(q.prompt[2].text, asked->words[0] + QStringLiteral("的") + q.item);
            EXPECT_TRUE(q.prompt[2].pinyin.endsWith(asked->pinyin));
            mastery.record(q.item, true);
        }
    }
}

TEST_F(Games, ACharacterMissedInTheLessonGameComesBack) {
    const auto cards = yw::loadHanzi(QStringLiteral("hanzi_shang.tsv"), &error);
    ASSERT_TRUE(cards) << error.toStdString();
    const std::vector<yw::HanziCard> lesson(cards->begin(), cards->begin() + 8);
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        kit::Mastery mastery(QStringLiteral("lesson_missed_%1").arg(seed), {}, seed);
        std::mt19937 rng(seed);
        const QString missed = lesson[3].hanzi;
        const auto asked =
            play([&] { return yw::characterQuestion(lesson, mastery, rng); }, mastery, missed, 40);
        const int again = asked.count(missed) ? asked.at(missed) : 0;
        EXPECT_GT(again, mostAskedOther(asked, missed))
            << "the missed character is asked " << again << " times";
    }
}

// 看图选字: the picture of 玉米 (the card of 玉) never has 米 beside it, nor 篮球 (篮) 球, as either
// would be a right answer marked wrong; the other way round (米's bowl of rice, 球's ball) they may.
TEST_F(Games, APictureChoiceNeverOffersACharacterOfTheAnswersWords) {
    auto card = [](const char* hanzi, const char* word1, const char* word2, const char* picture) {
        yw::HanziCard c;
        c.hanzi = QString::fromUtf8(hanzi);
        c.words[0] = QString::fromUtf8(word1);
        c.words[1] = QString::fromUtf8(word2);
        c.picture = QString::fromUtf8(picture);
        return c;
    };
    const std::vector<yw::HanziCard> deck{
        card("玉", "玉米", "玉石", "ear-of-corn"), card("米", "大米", "米饭", "cooked-rice"),
        card("篮", "篮球", "花篮", "basketball"),  card("球", "皮球", "足球", "soccer-ball"),
        card("饭", "米饭", "吃饭", "cooked-rice"), card("狗", "小狗", "花狗", "dog")};
    std::vector<const yw::HanziCard*> cards;
    for (const auto& c : deck) cards.push_back(&c);
    struct Case {
        int answer;
        std::set<int> never;  // besides the answer itself
    };
    // 饭 shares 米's picture, so neither stands beside the other.
    for (const Case& c : {Case{0, {1}}, Case{2, {3}}, Case{1, {4}}, Case{3, {}}, Case{5, {}}}) {
        SCOPED_TRACE(deck[size_t(c.answer)].hanzi.toStdString());
        std::set<int> offered;
        for (unsigned seed = 0; seed < 60; ++seed) {
            std::mt19937 rng(seed);
            const auto shown = yw::pictureChoices(cards, c.answer, 3, rng);
            ASSERT_EQ(shown.size(), 3u);
            EXPECT_EQ(std::count(shown.begin(), shown.end(), c.answer), 1);
            offered.insert(shown.begin(), shown.end());
        }
        offered.erase(c.answer);
        std::set<int> expected;
        for (int k = 0; k < int(deck.size()); ++k)
            if (k != c.answer && !c.never.count(k)) expected.insert(k);
        EXPECT_EQ(offered, expected);
    }
}

// Over the shipped cards with pictures (学汉字上 and 下 together, as the higher levels play them), each
// picture's choices hold its card once, no two share a picture or a family of pictures (秋's maple
// leaf and 叶's leaf, 瓢's ladybird and 虫's bug), and none is in the answer's words.
TEST_F(Games, EveryShippedPictureHasOnlyWrongChoicesThatAreWrong) {
    std::vector<yw::HanziCard> all;
    for (const char* file : {"hanzi_shang.tsv", "hanzi_xia.tsv"}) {
        const auto cards = yw::loadHanzi(QString::fromLatin1(file), &error);
        ASSERT_TRUE(cards) << error.toStdString();
        for (const auto& c : *cards)
            if (!c.picture.isEmpty()) all.push_back(c);
    }
    std::vector<const yw::HanziCard*> cards;
    for (const auto& c : all) cards.push_back(&c);
    std::mt19937 rng(3);
    for (int answer = 0; answer < int(cards.size()); ++answer) {
        const yw::HanziCard& shown = *cards[size_t(answer)];
        SCOPED_TRACE(shown.hanzi.toStdString());
        for (int round = 0; round < 10; ++round) {
            const auto picked = yw::pictureChoices(cards, answer, 6, rng);
            ASSERT_EQ(picked.size(), 6u);
            EXPECT_EQ(std::count(picked.begin(), picked.end(), answer), 1);
            std::set<QString> pictures;
            for (int k : picked) {
                const yw::HanziCard& c = *cards[size_t(k)];
                pictures.insert(yw::pictureFamily(c.picture));
                if (k == answer) continue;
                EXPECT_FALSE(shown.words[0].contains(c.hanzi) || shown.words[1].contains(c.hanzi))
                    << c.hanzi.toStdString() << " is in " << shown.words[0].toStdString() << " or "
                    << shown.words[1].toStdString();
            }
            EXPECT_EQ(pictures.size(), picked.size())
                << "two choices show the same picture, or two of one family";
        }
    }
}

TEST_F(Games, StrokeQuestionsGrowWithTheLevelAndKeepLookalikesApart) {
    const auto kinds = yw::loadStrokeKinds(&error);
    ASSERT_TRUE(kinds) << error.toStdString();
    const auto book = yw::StrokeBook::load(&error);
    ASSERT_TRUE(book) << error.toStdString();
    std::vector<yw::Character> examples;
    for (const auto& k : *kinds) {
        auto c = book->character(k.example);
        ASSERT_TRUE(c) << k.example.toStdString();
        examples.push_back(*c);
    }
    const struct {
        int level;
        int pool;
        int choices;
    } cases[] = {{1, 6, 3}, {2, int(kinds->size()), 3}, {3, int(kinds->size()), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        kit::Mastery mastery(QStringLiteral("strokes_level_%1").arg(c.level), {}, 9);
        std::mt19937 rng(9);
        std::set<QString> seen;
        for (int i = 0; i < 300; ++i) {
            const yw::Question q = yw::strokeQuestion(*kinds, examples, c.level, mastery, rng);
            ASSERT_EQ(int(q.choices.size()), c.choices);
            seen.insert(q.item);
            const auto at = std::find_if(kinds->begin(), kinds->end(),
                                         [&](const yw::StrokeKind& k) { return k.name == q.item; });
            ASSERT_NE(at, kinds->end());
            EXPECT_LT(int(at - kinds->begin()), c.pool) << q.item.toStdString();
            EXPECT_TRUE(q.prompt.front().text.contains(q.item));
            ASSERT_EQ(int(q.names.size()), c.choices);
            EXPECT_EQ(q.names[q.answer], q.item);
            EXPECT_EQ(int(std::set<QString>(q.names.begin(), q.names.end()).size()), c.choices);
            // 横 and 提, drawn alone, differ only in slant: never offered side by side.
            EXPECT_FALSE(q.names.contains(QStringLiteral("横")) && q.names.contains(QStringLiteral("提")));
        }
        EXPECT_EQ(int(seen.size()), c.pool) << "every kind of the level is asked";
    }
}

TEST_F(Games, AStrokeMissedComesBack) {
    const auto kinds = yw::loadStrokeKinds(&error);
    ASSERT_TRUE(kinds) << error.toStdString();
    const auto book = yw::StrokeBook::load(&error);
    ASSERT_TRUE(book) << error.toStdString();
    std::vector<yw::Character> examples;
    for (const auto& k : *kinds) examples.push_back(*book->character(k.example));
    kit::Mastery mastery(QStringLiteral("strokes_missed"), {}, 4);
    std::mt19937 rng(4);
    const QString missed = QStringLiteral("撇");
    const auto asked =
        play([&] { return yw::strokeQuestion(*kinds, examples, 1, mastery, rng); }, mastery, missed, 40);
    EXPECT_GT(asked.count(missed) ? asked.at(missed) : 0, mostAskedOther(asked, missed));
}

}  // namespace

namespace {

// A tile grid cleared and filled again (成语词典's results as each letter is typed) shows only the new
// tiles at once, before the event loop has deleted the old ones: a stale result could be pressed.
TEST_F(Games, AClearedTileGridShowsOnlyItsNewTiles) {
    QWidget window;
    auto* grid = new yw::TileGrid(2, &window);
    grid->setGeometry(0, 0, 400, 300);
    window.show();
    for (int k = 0; k < 8; ++k) grid->add({}, QStringLiteral("旧"));
    grid->clear();
    grid->add({}, QStringLiteral("新"));
    int shown = 0;
    for (auto* b : grid->findChildren<kit::PictureButton*>()) shown += b->isVisible();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(grid->count(), 1);
}

// 趣味语文's games keep a level each: a game seen for the first time starts where the activity's single
// level of an older version was, one played before at its own; a good round raises the game played
// only, and the activity's level only when the game goes past it.
TEST_F(Games, EachGameOfTheQuizKeepsItsOwnLevel) {
    const kit::ActivityInfo info{"ywxxs_levels_test", "趣味语文", "qù wèi yǔ wén"};
    {
        kit::Progress whole(QString::fromUtf8(info.id));
        whole.setLevel(2);
        ASSERT_TRUE(whole.save());
        for (const auto& [game, level] : {std::pair{"字和拼音", 3}, std::pair{"找缺的笔画", 1}}) {
            kit::Progress g(QString::fromUtf8(info.id), QString::fromUtf8(game));
            g.setLevel(level);
            ASSERT_TRUE(g.save());
        }
    }
    qputenv("KALINDO_ROUND_LENGTH", "1");  // a round of one question: answered right, three stars
    kit::Activity activity(info);
    activity.show();
    const struct {
        const char* game;
        int asked;  // the level the game's questions are made at
        int after;  // the game's level after one good round
    } cases[] = {{"看图选字", 2, 3}, {"字和拼音", 3, 3}, {"找缺的笔画", 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.game);
        // Shared: a page may still ask its next question while the test moves on.
        const auto made = std::make_shared<int>(0);
        auto* page = new yw::QuizPage(
            activity,
            [made](int level, std::mt19937&) {
                *made = level;
                yw::Question q;
                q.choices.resize(2);
                q.choices[0].picture = q.choices[1].picture = QStringLiteral("dog");
                return q;
            },
            10, 3, QString::fromUtf8(c.game));
        activity.setPage(page);
        for (int i = 0; i < 100 && *made == 0; ++i) QTest::qWait(10);
        ASSERT_EQ(*made, c.asked);
        auto* grid = page->findChild<kit::ChoiceGrid*>();
        ASSERT_TRUE(grid);
        grid->button(0)->press();
        const int stars = activity.progress().stars();
        for (int i = 0; i < 300 && activity.progress().stars() == stars; ++i) QTest::qWait(10);
        EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id), QString::fromUtf8(c.game)).level(), c.after);
    }
    qunsetenv("KALINDO_ROUND_LENGTH");
    EXPECT_EQ(activity.progress().level(), 3) << "the highest of the games";
    EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id)).stars(), 9);
}

}  // namespace
