// SPDX-License-Identifier: GPL-3.0-or-later
// Quiz rounds driven through the real pages: answers typed on the number pad, stars and levels written
// into the progress file, and the chant lines a child misses remembered and asked more often.
#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <limits>
#include <map>

#include "act.h"
#include "arithpage.h"
#include "chantpage.h"
#include "draw.h"
#include "kit/record.h"
#include "levels.h"
#include "tracepage.h"

using namespace sxxxs;

namespace {

// One QApplication for the whole program, progress files in a directory of their own.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        static int argc = 1;
        static char name[] = "test_sxxxs_quiz";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QTemporaryDir m_dir;
    QApplication* m_app = nullptr;
};
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// Presses the pad's keys as a child would: each digit, then OK. The pad is a 3 × 4 grid: 1–9 in rows,
// then erase, 0, OK.
void type(kit::NumberPad* pad, int value) {
    auto press = [pad](int row, int column) {
        const QSize s = pad->size();
        const QPoint at(s.width() * (2 * column + 1) / 6, s.height() * (2 * row + 1) / 8);
        QWidget* key = pad->childAt(at);
        ASSERT_NE(key, nullptr) << row << "," << column;
        QTest::mousePress(key, Qt::LeftButton);
        QTest::mouseRelease(key, Qt::LeftButton);
    };
    for (QChar c : QString::number(value)) {
        const int d = c.digitValue();
        if (d == 0)
            press(3, 1);
        else
            press((d - 1) / 3, (d - 1) % 3);
    }
    press(3, 2);
}

// Plays a round of `page`: `missFirst` questions get a wrong answer before the right one.
template <typename Page, typename Answer>
RoundResult playRound(kit::Activity& a, Page* page, int missFirst, Answer answerOf) {
    RoundResult result;
    bool over = false;
    QObject::connect(page, &QuizPage::roundOver, [&](const RoundResult& r) {
        result = r;
        over = true;
    });
    a.setPage(page);
    page->setPause(0);
    page->start();
    auto* pad = page->template findChild<kit::NumberPad*>();
    EXPECT_NE(pad, nullptr);
    for (int i = 0; i < page->round().questions(); ++i) {
        const int right = answerOf(page);
        if (i < missFirst) {
            const int firstTry = page->round().firstTry();
            type(pad, right + 1);
            EXPECT_EQ(page->round().asked(), i) << "a wrong answer does not end the question";
            EXPECT_EQ(page->round().firstTry(), firstTry);
        }
        type(pad, right);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->waiting(); }, 5000));
    }
    EXPECT_TRUE(over);
    return result;
}

// A round of column arithmetic, each place's digit typed in turn; the first `missFirst` questions get
// a wrong digit first.
void playColumnRound(kit::Activity& a, ArithQuizPage* page, int missFirst) {
    bool over = false;
    QObject::connect(page, &QuizPage::roundOver, [&](const RoundResult&) { over = true; });
    a.setPage(page);
    page->setPause(0);
    page->start();
    auto* pad = page->findChild<kit::NumberPad*>();
    ASSERT_NE(pad, nullptr);
    for (int i = 0; i < page->round().questions(); ++i) {
        const auto steps = columnSteps(page->question());
        for (size_t k = 0; k < steps.size(); ++k) {
            if (i < missFirst && k == 0) type(pad, (steps[k].digit + 1) % 10);
            type(pad, steps[k].digit);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !page->waiting(); }, 5000));
    }
    EXPECT_TRUE(over);
}

int sum(ArithQuizPage* page) {
    const Arith q = page->question();
    EXPECT_EQ(q.op, Op::Add);
    return q.a + q.b;
}

TEST(QuizRound, StarsForRightAnswersLevelAndProgressRemembered) {
    const kit::ActivityInfo info{"sxxxs_test_round", "初级算数", "chū jí suàn shù"};
    {
        kit::Activity a(info);
        a.show();
        a.setLevel(1);
        auto back = [] {};
        // All first time: three stars and the next level.
        const RoundResult perfect = playRound(a, new ArithQuizPage(a, basicLevels(), 1, back), 0, sum);
        EXPECT_EQ(perfect.stars, 3);
        EXPECT_TRUE(perfect.levelUp);
        EXPECT_EQ(a.progress().level(), 2);
        EXPECT_EQ(a.progress().stars(), 3);
        // Three questions missed at first: the wrong answers earn nothing, two stars for the seven.
        a.setLevel(1);
        const RoundResult missed = playRound(a, new ArithQuizPage(a, basicLevels(), 1, back), 3, sum);
        EXPECT_EQ(missed.stars, 2);
        EXPECT_EQ(a.progress().stars(), 5);
        // Every question missed at first: the finished round is worth one star, no level up.
        a.setLevel(1);
        const RoundResult poor = playRound(a, new ArithQuizPage(a, basicLevels(), 1, back), 10, sum);
        EXPECT_EQ(poor.stars, 1);
        EXPECT_FALSE(poor.levelUp);
        EXPECT_EQ(a.progress().level(), 1);
    }
    // Read back from the file, as the next time the child opens the activity.
    kit::Progress again(QString::fromUtf8(info.id));
    EXPECT_EQ(again.stars(), 6);
    EXPECT_EQ(again.level(), 1);
}

// The page itself keeps a round free of repeats (高级算数 once asked 61 − 39 twice in one round). 10以内加法
// has only 45 questions, so a round of ten that avoided only the one just asked would repeat one in
// most rounds.
TEST(QuizRound, NoQuestionTwiceInARound) {
    const kit::ActivityInfo info{"sxxxs_test_norepeat", "初级算数", "chū jí suàn shù"};
    kit::Activity a(info);
    a.show();
    for (int r = 0; r < 8; ++r) {
        std::vector<Arith> asked;
        auto record = [&](ArithQuizPage* page) {
            const Arith q = page->question();
            EXPECT_TRUE(std::find(asked.begin(), asked.end(), q) == asked.end()) << shown(q).toStdString();
            asked.push_back(q);
            return sum(page);
        };
        playRound(a, new ArithQuizPage(a, basicLevels(), 1, [] {}), 0, record);
        EXPECT_EQ(asked.size(), 10u);
    }
}

// Choosing a level plays it and writes nothing; a good round at a lower level never lowers the level
// reached; the games of one activity keep their levels apart, their stars adding up in the activity.
TEST(QuizRound, EachGameKeepsItsHighestLevel) {
    const kit::ActivityInfo info{"sxxxs_test_games", "数学乐园", "shù xué lè yuán"};
    kit::Activity a(info);
    a.show();
    a.setLevel(4);
    auto back = [] {};
    // The level page: tapping level 1 opens a round of level 1, the activity still at level 4.
    sxxxs::runLevels(a, {{"一", "yī"}, {"二", "èr"}, {"三", "sān"}, {"四", "sì"}, {"五", "wǔ"}},
                     [](kit::Activity& act, int level, std::function<void()> b) {
                         return new ArithQuizPage(act, basicLevels(), level, std::move(b));
                     });
    auto buttons = a.page()->findChildren<kit::PictureButton*>();
    ASSERT_GE(buttons.size(), 5);
    QTest::mouseClick(buttons.front(), Qt::LeftButton);
    auto* quiz = qobject_cast<ArithQuizPage*>(a.page());
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->question().op, Op::Add) << "level 1 is 10以内加法";
    EXPECT_EQ(a.progress().level(), 4) << "choosing a level does not write it";
    // A perfect round at level 1: level 2 comes next, level 4 stays the one reached.
    auto* low = new ArithQuizPage(a, basicLevels(), 1, back);
    low->setGame(1, nullptr);
    const RoundResult perfect = playRound(a, low, 0, sum);
    EXPECT_TRUE(perfect.levelUp);
    EXPECT_EQ(perfect.newLevel, 2);
    EXPECT_EQ(a.progress().level(), 4);
    // Two games of one activity, each with its own record; the activity's stars are all of them.
    const int starsBefore = a.progress().stars();
    // A game seen for the first time starts where the activity as a whole stands (level 4).
    auto clock =
        std::make_shared<kit::Progress>(QStringLiteral("sxxxs_test_games"), QStringLiteral("认钟表"));
    auto money =
        std::make_shared<kit::Progress>(QStringLiteral("sxxxs_test_games"), QStringLiteral("认钱币"));
    clock->setLevel(1);
    auto* game = new ArithQuizPage(a, basicLevels(), 1, back);
    game->setGame(1, clock);
    playRound(a, game, 0, sum);
    EXPECT_EQ(clock->level(), 2);
    EXPECT_EQ(clock->stars(), 3);
    EXPECT_EQ(kit::Progress(QStringLiteral("sxxxs_test_games"), QStringLiteral("认钟表")).level(), 2)
        << "saved";
    EXPECT_EQ(kit::Progress(QStringLiteral("sxxxs_test_games"), QStringLiteral("认钱币")).stars(), 0);
    EXPECT_EQ(money->stars(), 0);
    EXPECT_EQ(a.progress().stars(), starsBefore + 3);
    EXPECT_EQ(a.progress().level(), 4);
    // The rounds are recorded under their game: the clock's round, then the activity's own again.
    auto* whole = new ArithQuizPage(a, basicLevels(), 1, back);
    whole->setGame(1, nullptr);
    playRound(a, whole, 0, sum);
    std::vector<kit::RoundRow> rounds;
    for (const kit::RoundRow& r : kit::Record::shared().rounds(0, std::numeric_limits<qint64>::max()))
        if (r.activity == info.id) rounds.push_back(r);
    ASSERT_GE(rounds.size(), 3u);
    EXPECT_EQ(rounds[rounds.size() - 3].game, QString()) << "the round before the game";
    EXPECT_EQ(rounds[rounds.size() - 2].game, QStringLiteral("认钟表"));
    EXPECT_EQ(rounds.back().game, QString()) << "a quiz of no game is the activity's again";
    EXPECT_EQ(kit::Record::shared().games(QStringLiteral("sxxxs_test_games")), QStringList{"认钟表"});
}

// 初级算数 drew 2 + 9 with the two larger than the nine; 加法口诀 drew only the sum. Two groups now share
// one size, the first group's pictures left of the second's.
TEST(Drawing, TwoGroupsAtOneSize) {
    QImage image(600, 300, QImage::Format_ARGB32);
    for (const auto& [a, b] :
         {std::pair{2, 9}, std::pair{9, 2}, std::pair{1, 1}, std::pair{10, 10}, std::pair{5, 0}}) {
        QPainter p(&image);
        const auto squares = drawTwoGroups(p, QRectF(0, 0, 600, 300), QStringLiteral("red-apple"), a, b);
        ASSERT_EQ(int(squares.size()), a + b);
        for (const QRectF& sq : squares) {
            EXPECT_DOUBLE_EQ(sq.width(), squares.front().width()) << a << " + " << b;
            EXPECT_TRUE(QRectF(0, 0, 600, 300).contains(sq)) << a << " + " << b;
        }
        if (b > 0) EXPECT_LT(squares[a - 1].right(), squares[a].left()) << "the groups stay apart";
    }
}

TEST(QuizRound, MissedChantLinesAreRememberedAndAskedMoreOften) {
    const kit::ActivityInfo info{"sxxxs_test_chant", "乘法口诀", "chéng fǎ kǒu jué"};
    const ChantSetup setup{
        &multiplicationChant(), Op::Mul, QSizeF(92, 52), {45}, {{"全部口诀", "quán bù kǒu jué"}}};
    // Every question's line in order; the first three are missed at first.
    std::vector<int> lines;
    {
        kit::Activity a(info);
        a.show();
        auto* page = new ChantQuizPage(a, setup, 1, [] {});
        QObject::connect(page, &QuizPage::asked, [&] { lines.push_back(page->line()); });
        playRound(a, page, 3, [](ChantQuizPage* p) {
            const Arith q = p->question();
            const ChantLine& line = multiplicationChant()[static_cast<size_t>(p->line())];
            EXPECT_TRUE((q.a == line.a && q.b == line.b) || (q.a == line.b && q.b == line.a));
            return q.a * q.b;
        });
    }
    ASSERT_EQ(lines.size(), 10u);
    // A miss counts once per question; a line answered right at once is missed once less, never below none.
    std::map<int, int> expected;
    for (size_t i = 0; i < lines.size(); ++i) {
        int& n = expected[lines[i]];
        n = std::max(0, n + (i < 3 ? 1 : -1));
    }
    // Read back from the learning record, as the next time the child opens the activity.
    const kit::Mastery record(QString::fromUtf8(info.id), {}, 1);
    for (const auto& [line, n] : expected)
        EXPECT_EQ(record.stats(multiplicationChant()[size_t(line)].words.hanzi).misses, n) << line;
    for (int line = 0; line < 45; ++line)
        if (!expected.count(line))
            EXPECT_EQ(record.stats(multiplicationChant()[size_t(line)].words.hanzi).seen, 0);
    kit::Progress again(QString::fromUtf8(info.id));
    EXPECT_FALSE(again.extra().contains("misses")) << "nothing is kept beside the record";
}

// Misses kept in the progress file by an earlier version move into the learning record once.
TEST(QuizRound, ChantMissesOfTheProgressFileMoveIntoTheRecord) {
    const kit::ActivityInfo info{"sxxxs_test_chant_moved", "乘法口诀", "chéng fǎ kǒu jué"};
    const ChantSetup setup{
        &multiplicationChant(), Op::Mul, QSizeF(92, 52), {45}, {{"全部口诀", "quán bù kǒu jué"}}};
    {
        kit::Progress old(QString::fromUtf8(info.id));
        old.extra().insert("misses", QJsonObject{{"7", 2}, {"30", 1}});
        old.save();
    }
    {
        kit::Activity a(info);
        a.show();
        auto* page = new ChantQuizPage(a, setup, 1, [] {});
        a.setPage(page);
        EXPECT_FALSE(a.progress().extra().contains("misses"));
        // Written with the round: finish one.
        playRound(a, new ChantQuizPage(a, setup, 1, [] {}), 0,
                  [](ChantQuizPage* p) { return p->question().a * p->question().b; });
    }
    const kit::Mastery record(QString::fromUtf8(info.id), {}, 1);
    const auto& lines = multiplicationChant();
    EXPECT_GE(record.stats(lines[7].words.hanzi).wrong, 2);
    EXPECT_GE(record.stats(lines[30].words.hanzi).wrong, 1);
    EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id)).extra().contains("misses"), false);
}

// A sum missed at first comes back in the rounds after, even in a level of thousands of sums; a sum
// answered right at once comes back far less often. Seeded: the same draws every run.
TEST(QuizRound, AMissedSumComesBack) {
    struct Case {
        const char* id;
        bool advanced;
        int level;
    };
    const Case cases[] = {{"sxxxs_test_back_easy", false, 1}, {"sxxxs_test_back_hard", true, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto& levels = c.advanced ? advancedLevels() : basicLevels();
        // Per seed: does the first question of round one come back in the two rounds after it?
        auto comesBack = [&](unsigned seed, bool missIt) {
            const kit::ActivityInfo info{c.id, "高级算数", "gāo jí suàn shù"};
            const QString id = QString::fromUtf8(c.id) + QString::number(seed) + (missIt ? "m" : "r");
            const QByteArray idBytes = id.toUtf8();
            const kit::ActivityInfo own{idBytes.constData(), info.title, info.titlePinyin};
            kit::Activity a(own);
            a.show();
            QString first;
            int back = 0;
            for (int round = 0; round < 3; ++round) {
                auto* page = new ArithQuizPage(a, levels, c.level, [] {});
                page->seed(seed * 10 + static_cast<unsigned>(round));
                QObject::connect(page, &QuizPage::asked, [&, page] {
                    if (first.isEmpty())
                        first = page->item();
                    else if (round > 0 && page->item() == first)
                        ++back;
                });
                const auto answer = [](ArithQuizPage* p) { return answerOf(p->question()); };
                if (levels.at(size_t(c.level - 1)).column) {
                    playColumnRound(a, page, round == 0 && missIt ? 1 : 0);
                } else {
                    playRound(a, page, round == 0 && missIt ? 1 : 0, answer);
                }
            }
            return back > 0;
        };
        int missedBack = 0, rightBack = 0;
        for (unsigned seed = 1; seed <= 8; ++seed) {
            missedBack += comesBack(seed, true);
            rightBack += comesBack(seed, false);
        }
        EXPECT_GE(missedBack, 6) << "of 8";
        EXPECT_LT(rightBack, missedBack);
    }
}

// The chant's triangle is read from the keyboard too: Tab reaches it, the arrows walk its lines (the
// screen reader told each), Space or Enter says the line as a touch does.
TEST(ChantKeys, LinesWalkedAndSaidWithTheKeys) {
    const kit::ActivityInfo info{"sxxxs_test_chant_keys", "加法口诀", "jiā fǎ kǒu jué"};
    const ChantSetup setup{&additionChant(), Op::Add, QSizeF(150, 52), {25}, {{"全部", "quán bù"}}};
    kit::Activity a(info);
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    a.setPage(chantPage(a, setup));
    QWidget* board = nullptr;
    for (QWidget* w : a.page()->findChildren<QWidget*>())
        if (w->accessibleName() == QString::fromUtf8("口诀表")) board = w;
    ASSERT_NE(board, nullptr);
    for (int i = 0; i < 30 && !board->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_Tab);
    ASSERT_TRUE(board->hasFocus()) << "reached by Tab";
    const auto& lines = additionChant();
    // Left and Right go along the rhyme, Up and Down through the triangle's rows, column kept where
    // the row has it: 二加二得四 (row 2, column 1) is above 二加三得五 and below 一加二得三's row.
    const std::pair<Qt::Key, int> steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Down, 2},  {Qt::Key_Left, 1},
                                             {Qt::Key_Up, 0},    {Qt::Key_Up, 0},    {Qt::Key_Right, 1},
                                             {Qt::Key_Right, 2}, {Qt::Key_Right, 3}, {Qt::Key_Down, 5},
                                             {Qt::Key_Up, 3},    {Qt::Key_Up, 1},    {Qt::Key_Down, 2}};
    for (const auto& [key, line] : steps) {
        QTest::keyClick(board, key);
        EXPECT_EQ(board->accessibleName(), lines[size_t(line)].words.hanzi) << key;
    }
    kit::voice().stop();
    QSignalSpy started(&kit::voice(), &kit::Voice::started);
    QTest::keyClick(board, Qt::Key_Space);
    EXPECT_TRUE(started.count() > 0 || started.wait(5000)) << "the line is said";
    kit::voice().stop();
}

// 拨一拨 with the keys alone: the arrows choose a hand and turn it in the level's steps.
TEST(Acting, ClockSetWithTheKeys) {
    QWidget window;
    auto* clock = new ClockSetter(&window);
    clock->setGeometry(0, 0, 400, 400);
    clock->setLevel(2);
    window.show();
    struct Step {
        Qt::Key key;
        ClockTime after;
        bool minuteHand;
    };
    const Step steps[] = {
        {Qt::Key_Up, {1, 0}, false},     {Qt::Key_Up, {2, 0}, false},    {Qt::Key_Up, {3, 0}, false},
        {Qt::Key_Right, {3, 0}, true},   {Qt::Key_Up, {3, 30}, true},    {Qt::Key_Up, {3, 0}, true},
        {Qt::Key_Down, {3, 30}, true},   {Qt::Key_Left, {3, 30}, false}, {Qt::Key_Down, {2, 30}, false},
        {Qt::Key_Minus, {1, 30}, false}, {Qt::Key_Plus, {2, 30}, false},
    };
    QSignalSpy changed(clock, &ClockSetter::changed);
    int changes = 0;
    for (const Step& s : steps) {
        const ClockTime before = clock->time();
        QTest::keyClick(clock, s.key);
        EXPECT_EQ(clock->time(), s.after) << s.key;
        EXPECT_EQ(clock->minuteHandChosen(), s.minuteHand) << s.key;
        changes += !(before == s.after);
        EXPECT_EQ(changed.count(), changes);
    }
    EXPECT_TRUE(clock->accessibleName().contains(QString::fromUtf8("两点半")))
        << clock->accessibleName().toStdString();
    // Whole hours only: the minute hand stays on 12, the keys turn the hour hand.
    clock->setLevel(1);
    clock->setTime({12, 0});
    QTest::keyClick(clock, Qt::Key_Right);
    EXPECT_FALSE(clock->minuteHandChosen());
    QTest::keyClick(clock, Qt::Key_Up);
    EXPECT_EQ(clock->time(), (ClockTime{1, 0}));
    // A drag of the long hand from 12 round to 6 makes it half past.
    clock->setLevel(2);
    clock->setTime({12, 0});
    const QPoint centre(200, 200);
    QTest::mousePress(clock, Qt::LeftButton, {}, centre + QPoint(0, -130));
    QMouseEvent move(QEvent::MouseMove, QPointF(centre + QPoint(120, 10)),
                     QPointF(clock->mapToGlobal(centre + QPoint(120, 10))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(clock, &move);
    QTest::mouseRelease(clock, Qt::LeftButton, {}, centre + QPoint(5, 130));
    EXPECT_EQ(clock->time(), (ClockTime{12, 30}));
}

// 付一付 and 放一放 with the keys alone: arrows choose a coin, Space picks it up, Up carries it over the
// tray, Space puts it down; Down carries it back; Backspace takes the last one out. And by the pointer.
TEST(Acting, TrayFilledWithTheKeysAndThePointer) {
    QWidget window;
    auto* tray = new TokenTray(&window);
    tray->setGeometry(0, 0, 852, 432);
    const auto paint = [](QPainter&, const QRectF&) {};
    tray->setKinds({{QString::fromUtf8("一角"), 1, 1.0, paint},
                    {QString::fromUtf8("五角"), 5, 1.0, paint},
                    {QString::fromUtf8("一元"), 10, 1.0, paint}},
                   QString::fromUtf8("托盘"), false);
    window.show();
    struct Step {
        Qt::Key key;
        int kind, total;
        bool holding, over;
    };
    const Step steps[] = {
        {Qt::Key_Right, 1, 0, false, false},      {Qt::Key_Space, 1, 0, true, false},
        {Qt::Key_Up, 1, 0, true, true},           {Qt::Key_Space, 1, 5, false, false},
        {Qt::Key_Space, 1, 5, true, false},       {Qt::Key_Up, 1, 5, true, true},
        {Qt::Key_Down, 1, 5, true, false},        {Qt::Key_Space, 1, 5, false, false},
        {Qt::Key_Right, 2, 5, false, false},      {Qt::Key_Right, 2, 5, false, false},
        {Qt::Key_Return, 2, 5, true, false},      {Qt::Key_Left, 2, 5, true, false},
        {Qt::Key_Up, 2, 5, true, true},           {Qt::Key_Enter, 2, 15, false, false},
        {Qt::Key_Left, 1, 15, false, false},      {Qt::Key_Left, 0, 15, false, false},
        {Qt::Key_Left, 0, 15, false, false},      {Qt::Key_Space, 0, 15, true, false},
        {Qt::Key_Up, 0, 15, true, true},          {Qt::Key_Space, 0, 16, false, false},
        {Qt::Key_Backspace, 0, 15, false, false},
    };
    for (const Step& s : steps) {
        QTest::keyClick(tray, s.key);
        EXPECT_EQ(tray->keyKind(), s.kind) << s.key;
        EXPECT_EQ(tray->total(), s.total) << s.key;
        EXPECT_EQ(tray->holding(), s.holding) << s.key;
        EXPECT_EQ(tray->overTray(), s.over) << s.key;
    }
    EXPECT_EQ(tray->count(), 2);
    EXPECT_TRUE(tray->accessibleName().contains(QString::fromUtf8("托盘里有2个")));
    // The pointer: a one-角 coin dragged onto the tray, a tap on the one-元 coin, a drag let go beside
    // the row (nothing), a tap on a token on the tray (taken back).
    auto drag = [&](QPoint from, QPoint to) {
        QTest::mousePress(tray, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(tray->mapToGlobal(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tray, &move);
        QTest::mouseRelease(tray, Qt::LeftButton, {}, to);
    };
    tray->clear();
    drag(tray->kindRect(0).center().toPoint(), tray->trayRect().center().toPoint());
    EXPECT_EQ(tray->total(), 1);
    QTest::mouseClick(tray, Qt::LeftButton, {}, tray->kindRect(2).center().toPoint());
    EXPECT_EQ(tray->total(), 11);
    drag(tray->kindRect(1).center().toPoint(), tray->kindRect(1).center().toPoint() + QPoint(0, 40));
    EXPECT_EQ(tray->total(), 11) << "let go off the tray: nothing put";
    QTest::mouseClick(tray, Qt::LeftButton, {}, tray->tokenRect(0).center().toPoint());
    EXPECT_EQ(tray->total(), 10);
    EXPECT_EQ(tray->count(), 1);
    // A basket of twenty in two rows of ten, all inside the basket.
    tray->setKinds({{QString::fromUtf8("苹果"), 1, 1.0, paint}}, QString::fromUtf8("篮子"), true);
    for (int i = 0; i < 20; ++i)
        QTest::mouseClick(tray, Qt::LeftButton, {}, tray->kindRect(0).center().toPoint());
    EXPECT_EQ(tray->count(), 20);
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(tray->trayRect().contains(tray->tokenRect(i))) << i;
        EXPECT_EQ(tray->tokenRect(i).top() > tray->tokenRect(0).top(), i >= 10) << i;
    }
    // Money wraps; a tray that is full takes no more, every coin on it stays inside.
    tray->setKinds({{QString::fromUtf8("一角"), 1, 1.0, paint}}, QString::fromUtf8("托盘"), false);
    for (int i = 0; i < 99; ++i)
        QTest::mouseClick(tray, Qt::LeftButton, {}, tray->kindRect(0).center().toPoint());
    EXPECT_GT(tray->count(), 20);
    EXPECT_LT(tray->count(), 99);
    for (int i = 0; i < tray->count(); ++i) EXPECT_TRUE(tray->trayRect().contains(tray->tokenRect(i))) << i;
}

// The chant table takes the focus when its window opens; the keyboard's ring shows only once a key is
// pressed, so a child with the pointer never sees it.
int ringPixels(QWidget* w) {
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == QColor(0x1E, 0x6F, 0xD9);
    return n;
}

TEST(ChantTable, TheRingWaitsForAKey) {
    const kit::ActivityInfo info{"sxxxs_test_ring", "加法口诀", "jiā fǎ kǒu jué"};
    const ChantSetup setup{
        &additionChant(), Op::Add, QSizeF(92, 32), {45}, {{"全部口诀", "quán bù kǒu jué"}}};
    kit::Activity a(info);
    a.setPage(chantPage(a, setup));
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    QWidget* table = nullptr;
    for (QWidget* w : a.findChildren<QWidget*>())
        if (w->accessibleName() == QString::fromUtf8("口诀表") || w->inherits("sxxxs::ChantBoard")) table = w;
    ASSERT_NE(table, nullptr);
    struct Case {
        const char* what;
        Qt::FocusReason reason;
        bool key;
        bool ring;
    };
    const Case cases[] = {
        {"the window opened", Qt::ActiveWindowFocusReason, false, false},
        {"the window opened, then an arrow key", Qt::ActiveWindowFocusReason, true, true},
        {"reached with Tab", Qt::TabFocusReason, false, true},
    };
    for (const Case& c : cases) {
        table->clearFocus();
        table->setFocus(c.reason);
        ASSERT_TRUE(table->hasFocus()) << c.what;
        if (c.key) QTest::keyClick(table, Qt::Key_Right);
        EXPECT_EQ(ringPixels(table) > 0, c.ring) << c.what;
    }
}

// The lines of a chant table are drawn at one size and none small: 乘法口诀's five-character lines
// (三七二十一) were squeezed to ~10 px of ink in their 92 px boxes while the four-character ones beside
// them stood larger. Measured on the board as drawn: the height of the tallest glyph in each box.
TEST(ChantTable, EveryLineIsDrawnAtOneReadableSize) {
    for (const ChantSetup& setup : {multiplicationSetup(), additionSetup()}) {
        const kit::ActivityInfo info{"sxxxs_test_sizes", "口诀", "kǒu jué"};
        kit::Activity a(info);
        a.setPage(chantPage(a, setup));
        a.show();
        QWidget* board = nullptr;
        for (QWidget* w : a.page()->findChildren<QWidget*>())
            if (w->accessibleName() == QString::fromUtf8("口诀表")) board = w;
        ASSERT_NE(board, nullptr);
        const QImage image = board->grab().toImage().scaled(board->size());
        const ChantCellText text = chantCellText(setup);
        int smallest = 1000, largest = 0;
        QString smallestLine;
        for (const ChantLine& line : *setup.lines) {
            const QRect cell = chantCellRect(setup, line).toRect();
            // Rows of the box that hold ink (the dark text on a pale box), in runs: the longest run is
            // the tallest glyph of the line.
            int run = 0, tallest = 0;
            bool edgeInk = false;
            for (int y = cell.top(); y <= cell.bottom(); ++y) {
                bool ink = false;
                for (int x = cell.left(); x <= cell.right(); ++x) {
                    if (QColor(image.pixel(x, y)).lightness() >= 110) continue;
                    ink = true;
                    if (x < cell.left() + 3 || x > cell.right() - 3) edgeInk = true;
                }
                run = ink ? run + 1 : 0;
                tallest = std::max(tallest, run);
            }
            EXPECT_FALSE(edgeInk) << line.words.hanzi.toStdString() << " reaches its box's edge";
            if (tallest < smallest) smallestLine = line.words.hanzi;
            smallest = std::min(smallest, tallest);
            largest = std::max(largest, tallest);
        }
        // 20 px text: the four-character lines' size before, now the least any line gets.
        EXPECT_GE(text.pixelSize, 20) << "lines " << setup.lines->size();
        EXPECT_GE(smallest, 16) << smallestLine.toStdString() << " is drawn too small";
        EXPECT_GE(smallest * 10, largest * 8) << smallestLine.toStdString() << " smaller than the others";
    }
}

// 写一写 from the keyboard alone: Tab reaches the drawing; Space (or Enter) held runs the pen along
// the stroke, one stroke a press; an arrow held moves it only where the line runs that way, so the
// arrows trace the digit's shape (4: down-left, then right, then the second stroke down).
TEST(TraceKeys, DigitsTracedWithTheKeys) {
    const kit::ActivityInfo info{"sxxxs_test_trace_keys", "认识数字", "rèn shi shù zì"};
    kit::Activity a(info);
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    auto* page = new TracePage(a, [] {});
    a.setPage(page);
    QWidget* canvas = page->canvas();
    for (int i = 0; i < 30 && !canvas->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &a, Qt::Key_Tab);
    ASSERT_TRUE(canvas->hasFocus()) << "reached by Tab";
    const Tracer& t = page->tracer();
    // Holds `keys` until the tracing stops moving (or is done), then lets them go.
    auto hold = [&](std::vector<Qt::Key> keys) {
        for (Qt::Key k : keys) QTest::keyPress(canvas, k);
        // Still for three looks in a row: a busy machine may miss a tick or two of the pen.
        int before = -1, stroke = -1, still = 0;
        while (!t.done() && still < 3) {
            still = t.reached() == before && t.stroke() == stroke ? still + 1 : 0;
            before = t.reached();
            stroke = t.stroke();
            QTest::qWait(150);
        }
        for (Qt::Key k : keys) QTest::keyRelease(canvas, k);
    };
    struct Step {
        std::vector<Qt::Key> keys;
        int stroke;  // where the tracing is after the keys are let go
        bool done;
    };
    struct Case {
        int digit;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {1, {{{Qt::Key_Up}, 0, false}, {{Qt::Key_Space}, 1, true}}},
        {1, {{{Qt::Key_Down}, 1, true}}},
        {1, {{{Qt::Key_Return}, 1, true}}},
        // One stroke a press: held on, the pen waits at the first stroke's end.
        {4, {{{Qt::Key_Space}, 1, false}, {{Qt::Key_Space}, 2, true}}},
        {4,
         {{{Qt::Key_Right}, 0, false},
          {{Qt::Key_Left, Qt::Key_Down}, 0, false},
          {{Qt::Key_Right}, 1, false},
          {{Qt::Key_Up}, 1, false},
          {{Qt::Key_Down}, 2, true}}},
    };
    for (const Case& c : cases) {
        page->choose(c.digit);
        for (const Step& step : c.steps) {
            const int reachedBefore = t.reached(), strokeBefore = t.stroke();
            hold(step.keys);
            EXPECT_EQ(t.stroke(), step.stroke) << c.digit << " after key " << step.keys.front();
            EXPECT_EQ(t.done(), step.done) << c.digit << " after key " << step.keys.front();
            if (!step.done && step.stroke == strokeBefore && step.keys.size() == 1 &&
                (step.keys.front() == Qt::Key_Up || (c.digit == 4 && step.keys.front() == Qt::Key_Right &&
                                                     strokeBefore == 0 && reachedBefore == 0)))
                EXPECT_LE(t.reached(), reachedBefore + 1) << "the wrong way does not move the pen";
        }
    }
    // Let go of the window: the pen stops, nothing is left held.
    page->choose(1);
    QTest::keyPress(canvas, Qt::Key_Space);
    canvas->clearFocus();
    const int at = t.reached();
    QTest::qWait(300);
    EXPECT_EQ(t.reached(), at) << "the pen stops when the drawing loses the keys";
}

}  // namespace
