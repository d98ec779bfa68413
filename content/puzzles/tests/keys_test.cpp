// SPDX-License-Identifier: GPL-3.0-or-later
// Painted games played with the keys alone: the arrows move the ring to the choice in their
// direction (skipping ones gone), Tab steps through them in order and past the last on to the page's
// buttons, Space or Enter takes the ringed choice, and the ring is seen only once a key was used.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "keys.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

// A board of 4 x 2 cards, 100 px apart; `gone` ones are no longer choices.
std::vector<QRectF> board(std::initializer_list<int> gone = {}) {
    std::vector<QRectF> out;
    for (int i = 0; i < 8; ++i) out.push_back(QRectF(20 + (i % 4) * 100, 20 + (i / 4) * 100, 80, 80));
    for (int g : gone) out[static_cast<size_t>(g)] = QRectF();
    return out;
}

TEST(KeyChoices, ArrowsTabAndSpaceTable) {
    // Each case: the keys pressed in order, the choices taken, and where the ring ends.
    const struct {
        const char* what;
        std::vector<int> gone;
        std::vector<int> keys;
        std::vector<int> taken;
        int ringAt;
    } cases[] = {
        {"the first key only shows the ring", {}, {Qt::Key_Space}, {}, 0},
        {"right, right, space", {}, {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Space}, {2}, 2},
        {"down then left",
         {},
         {Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Return},
         {4},
         4},
        {"a wall stops the ring", {}, {Qt::Key_Left, Qt::Key_Left, Qt::Key_Up, Qt::Key_Enter}, {0}, 0},
        {"straight ahead beats a nearer diagonal",
         {1},
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Space},
         {2},
         2},
        {"gone choices are skipped by tab", {1, 2}, {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Space}, {3}, 3},
        {"shift+tab from the end", {}, {Qt::Key_Backtab, Qt::Key_Backtab, Qt::Key_Space}, {6}, 6},
        {"every choice taken in turn",
         {0, 1, 2, 3, 4, 5},
         {Qt::Key_Right, Qt::Key_Space, Qt::Key_Right, Qt::Key_Space},
         {6, 7},
         7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<QRectF> choices = board();
        for (int g : c.gone) choices[static_cast<size_t>(g)] = QRectF();
        zlkfs::KeyChoices keys;
        EXPECT_FALSE(keys.shown());
        std::vector<int> taken;
        for (int k : c.keys) keys.key(k, Qt::NoModifier, choices, [&](int i) { taken.push_back(i); });
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(keys.current(), c.ringAt);
        EXPECT_TRUE(keys.shown());
    }
}

// When the ringed choice goes (a pair joined), the keys go on from where it was, not from the start.
TEST(KeyChoices, AfterTheRingedChoiceGoesTheKeysGoOnFromThere) {
    const struct {
        const char* what;
        int key;
        int ringAt;
    } cases[] = {
        {"right", Qt::Key_Right, 7},
        {"left", Qt::Key_Left, 5},
        {"up", Qt::Key_Up, 2},
        {"tab", Qt::Key_Tab, 7},
        {"shift+tab", Qt::Key_Backtab, 5},
        {"space shows the nearest", Qt::Key_Space, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        zlkfs::KeyChoices keys;
        const auto none = [](int) {};
        for (int k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down})
            keys.key(k, {}, board(), none);
        ASSERT_EQ(keys.current(), 6);
        keys.key(c.key, {}, board({6}), none);
        EXPECT_EQ(keys.current(), c.ringAt);
    }
}

TEST(KeyChoices, TabPastTheLastLeavesAndOtherKeysAreNotTaken) {
    zlkfs::KeyChoices keys;
    const auto choices = board({4, 5, 6, 7});
    const auto nothing = [](int) { FAIL() << "nothing should be taken"; };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(keys.key(Qt::Key_Tab, {}, choices, nothing), zlkfs::KeyChoices::Result::Moved);
    EXPECT_EQ(keys.key(Qt::Key_Tab, {}, choices, nothing), zlkfs::KeyChoices::Result::LeftEnd);
    EXPECT_EQ(keys.key(Qt::Key_Escape, {}, choices, nothing), zlkfs::KeyChoices::Result::Ignored);
    EXPECT_EQ(keys.key(Qt::Key_A, {}, choices, nothing), zlkfs::KeyChoices::Result::Ignored);
    EXPECT_EQ(keys.key(Qt::Key_Space, {}, board({0, 1, 2, 3, 4, 5, 6, 7}), nothing),
              zlkfs::KeyChoices::Result::Ignored);
}

// A page as the games make it: cards, a button beside them.
class Cards : public zlkfs::ChoicePage {
public:
    Cards() {
        resize(600, 300);
        button = new QPushButton(QStringLiteral("提示"), this);
        button->setGeometry(460, 20, 100, 60);
    }
    std::vector<int> taken;
    QPushButton* button;
    std::vector<QRectF> choices() const override { return board(); }
    void takeChoice(int i) override { taken.push_back(i); }
    QString choiceName(int i) const override { return QStringLiteral("第%1张").arg(i + 1); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        paintKeyRing(p);
    }
};

TEST(ChoicePage, PlayedWithKeyEventsOnly) {
    if (!qApp) new QApplication(argc, argv);
    Cards page;
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    page.activateWindow();
    QApplication::setActiveWindow(&page);
    EXPECT_TRUE(page.hasFocus()) << "the page takes the keyboard when shown";
    const QImage before = page.grab().toImage();
    QTest::keyClick(&page, Qt::Key_Right);
    QTest::keyClick(&page, Qt::Key_Right);
    QTest::keyClick(&page, Qt::Key_Down);
    QTest::keyClick(&page, Qt::Key_Space);
    EXPECT_EQ(page.taken, std::vector<int>{5});
    EXPECT_EQ(page.accessibleDescription(), QStringLiteral("第6张"));
    // The ring is drawn: blue pixels round the sixth card, none before a key was used.
    const QImage after = page.grab().toImage();
    const auto blue = [](const QImage& img, int x, int y) {
        return img.pixelColor(x, y) == QColor(0x1E, 0x6F, 0xD9);
    };
    EXPECT_FALSE(blue(before, 160, 118));
    EXPECT_TRUE(blue(after, 160, 118) || blue(after, 160, 117) || blue(after, 160, 119));
    // Tab on from the sixth: 7, 8, then the button.
    QTest::keyClick(&page, Qt::Key_Tab);
    QTest::keyClick(&page, Qt::Key_Tab);
    EXPECT_TRUE(page.hasFocus());
    QTest::keyClick(&page, Qt::Key_Tab);
    EXPECT_TRUE(page.button->hasFocus()) << "Tab past the last card goes to the button";
    // Shift+Tab from the button comes back onto the cards, ringed at the last.
    QTest::keyClick(page.button, Qt::Key_Backtab);
    EXPECT_TRUE(page.hasFocus());
    QTest::keyClick(&page, Qt::Key_Return);
    EXPECT_EQ(page.taken, (std::vector<int>{5, 7}));
}

}  // namespace
