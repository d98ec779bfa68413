// SPDX-License-Identifier: GPL-3.0-or-later
// 排一排: the passages and the shuffled cards (plain logic), and a round played with the keys.
#include <gtest/gtest.h>

#include <kit/activity.h>
#include <kit/progress.h>
#include <kit/widgets.h>
#include <QApplication>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "classic.h"
#include "order_page.h"

namespace {

jdsds::Line line(const QString& text) {
    jdsds::Line l;
    l.text = text;
    for (int i = 0; i < text.size(); ++i) l.pinyin << QString();
    return l;
}

jdsds::Text textOf(const std::vector<QStringList>& sections) {
    jdsds::Text t;
    for (const QStringList& s : sections) {
        jdsds::Section section;
        for (const QString& l : s) section.lines.push_back(line(l));
        t.sections.push_back(section);
    }
    return t;
}

// The passage is `length` lines standing one after another in one section of `text`.
bool consecutive(const jdsds::Text& text, const std::vector<jdsds::Line>& passage) {
    for (const jdsds::Section& s : text.sections)
        for (size_t i = 0; i + passage.size() <= s.lines.size(); ++i) {
            bool same = true;
            for (size_t k = 0; k < passage.size() && same; ++k) same = s.lines[i + k].text == passage[k].text;
            if (same) return true;
        }
    return false;
}

}  // namespace

TEST(Order, CardsNeverStartInOrderAndAreEveryLineOnce) {
    for (int n = 2; n <= 4; ++n)
        for (unsigned seed = 0; seed < 300; ++seed) {
            std::mt19937 rng(seed);
            auto cards = jdsds::shuffleCards(n, rng);
            ASSERT_EQ(int(cards.size()), n);
            EXPECT_FALSE(std::is_sorted(cards.begin(), cards.end())) << "n=" << n << " seed=" << seed;
            std::sort(cards.begin(), cards.end());
            for (int i = 0; i < n; ++i) EXPECT_EQ(cards[i], i);
        }
    std::mt19937 rng(1);
    EXPECT_EQ(jdsds::shuffleCards(1, rng), std::vector<int>{0});
    EXPECT_TRUE(jdsds::shuffleCards(0, rng).empty());
}

// A chant repeats lines: a passage never holds two of the same, never runs across two sections, and a
// text with no such passage gives none.
TEST(Order, PassagesNeverHoldTheSameLineTwice) {
    const jdsds::Text fixture = textOf({{"甲", "乙", "甲", "丙", "丁"}, {"戊", "己"}});
    std::set<QString> firsts;
    for (unsigned seed = 0; seed < 200; ++seed) {
        std::mt19937 rng(seed);
        const auto p = jdsds::orderPassage(fixture, 3, rng);
        ASSERT_EQ(p.size(), 3u);
        EXPECT_TRUE(jdsds::allDifferent(p));
        EXPECT_TRUE(consecutive(fixture, p));
        firsts.insert(p.front().text);
    }
    // Of 甲乙甲 / 乙甲丙 / 甲丙丁 only the last two are fit.
    EXPECT_EQ(firsts, (std::set<QString>{"乙", "甲"}));
    std::mt19937 rng(3);
    EXPECT_TRUE(jdsds::orderPassage(textOf({{"甲", "乙", "甲"}, {"丙", "丁"}}), 3, rng).empty());
    EXPECT_TRUE(jdsds::orderPassage(fixture, 6, rng).empty());
}

TEST(Order, TheShippedChantsGivePassagesAtBothLevels) {
    QString error;
    for (auto which : {jdsds::Classic::Sanzijing, jdsds::Classic::Dizigui}) {
        const auto text = jdsds::loadClassic(which, &error);
        ASSERT_TRUE(text) << error.toStdString();
        for (int length : {3, 4})
            for (unsigned seed = 0; seed < 100; ++seed) {
                std::mt19937 rng(seed);
                const auto p = jdsds::orderPassage(*text, length, rng);
                ASSERT_EQ(int(p.size()), length);
                EXPECT_TRUE(jdsds::allDifferent(p));
                EXPECT_TRUE(consecutive(*text, p));
            }
    }
}

// A round of one passage played with Tab and Space: a wrong card stays and nothing is placed; the
// right ones go into their slots in order; a round without a miss raises the game's own level only.
TEST(Order, ARoundPlayedWithTheKeys) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("KALINDO_ROUND_LENGTH", "1");
    const struct {
        bool miss;
        int levelAfter;
    } cases[] = {{true, 1}, {false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.miss ? "with a miss" : "no miss");
        const kit::ActivityInfo info{c.miss ? "jdsds_order_test_miss" : "jdsds_order_test", "三字经",
                                     "sān zì jīng"};
        kit::Activity activity(info);
        activity.show();
        activity.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&activity));
        const auto asked = std::make_shared<int>(0);
        const auto finished = std::make_shared<bool>(false);
        auto* page = new jdsds::OrderPage(
            activity,
            [asked](int level, std::mt19937&) {
                *asked = level;
                return std::vector<jdsds::Line>{line("人之初，"), line("性本善。"), line("性相近，")};
            },
            [finished] { *finished = true; }, 7);
        activity.setPage(page);
        ASSERT_EQ(*asked, 1);
        ASSERT_EQ(page->cards().size(), 3u);
        auto& grid = page->cardsBox();
        // Tab reaches the cards.
        auto inGrid = [&] {
            return QApplication::focusWidget() && grid.isAncestorOf(QApplication::focusWidget());
        };
        for (int i = 0; i < 20 && !inGrid(); ++i) QTest::keyClick(&activity, Qt::Key_Tab);
        ASSERT_TRUE(inGrid());
        auto cardOf = [&](int lineIndex) {
            for (int i = 0; i < int(page->cards().size()); ++i)
                if (page->cards()[i] == lineIndex) return page->card(i);
            return static_cast<kit::PictureButton*>(nullptr);
        };
        for (int next = 0; next < 3; ++next) {
            if (c.miss && next == 1) {
                kit::PictureButton* wrong = cardOf(2);
                wrong->setFocus();
                QTest::keyClick(wrong, Qt::Key_Space);
                EXPECT_EQ(page->placed(), 1);
                EXPECT_TRUE(wrong->isVisible());
            }
            kit::PictureButton* right = cardOf(next);
            ASSERT_TRUE(right);
            EXPECT_EQ(right->accessibleName(), page->passage()[next].text);
            right->setFocus();
            QTest::keyClick(right, Qt::Key_Space);
            EXPECT_EQ(page->placed(), next + 1);
            EXPECT_FALSE(right->isVisible());
        }
        EXPECT_TRUE(page->round().done());
        EXPECT_EQ(page->round().firstTry(), c.miss ? 0 : 1);
        for (int i = 0;
             i < 400 && kit::Progress(QString::fromUtf8(info.id), jdsds::OrderPage::kGame).level() == 1 &&
             !c.miss;
             ++i)
            QTest::qWait(10);
        QTest::qWait(2000);
        EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id), jdsds::OrderPage::kGame).level(), c.levelAfter);
        EXPECT_EQ(kit::Progress(QString::fromUtf8(info.id)).level(), 1);
    }
    qunsetenv("KALINDO_ROUND_LENGTH");
}
