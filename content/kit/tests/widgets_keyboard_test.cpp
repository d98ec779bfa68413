// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's buttons from the keyboard and through assistive tools: Tab and the arrows reach every
// choice, Space and Enter take it, a screen reader finds a named push button it can press.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QFocusEvent>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <memory>

#include "kit/widgets.h"

namespace {

// A shown, active window with a grid of `n` captioned choices, so focus and keys behave as on a desktop.
struct GridWindow {
    explicit GridWindow(int n) {
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        grid = new kit::ChoiceGrid(window.get());
        grid->setGeometry(0, 0, 900, 600);
        std::vector<kit::ChoiceGrid::Choice> choices(n);
        for (int i = 0; i < n; ++i) choices[i].caption = QString::number(i + 1);
        grid->setChoices(choices);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    int focused() const {
        for (int i = 0; i < grid->count(); ++i)
            if (grid->button(i)->hasFocus()) return i;
        return -1;
    }
    std::unique_ptr<QWidget> window;
    kit::ChoiceGrid* grid = nullptr;
};

TEST(WidgetsKeyboard, TabReachesEveryChoiceInOrder) {
    GridWindow w(4);
    // A new window gives the keyboard's place to its first choice.
    EXPECT_EQ(w.focused(), 0);
    for (int i = 1; i <= 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(w.focused(), i % 4) << "after " << i << " Tab presses";
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(w.focused(), 3);
}

TEST(WidgetsKeyboard, SpaceAndEnterTakeTheFocusedChoiceOnce) {
    const struct {
        Qt::Key key;
        bool autoRepeat;
        int presses;
    } cases[] = {
        {Qt::Key_Space, false, 1}, {Qt::Key_Return, false, 1},
        {Qt::Key_Enter, false, 1}, {Qt::Key_Space, true, 0},  // a held key does not answer again and again
        {Qt::Key_A, false, 0},
    };
    for (const auto& c : cases) {
        GridWindow w(3);
        w.grid->button(1)->setFocus(Qt::TabFocusReason);
        QSignalSpy spy(w.grid, &kit::ChoiceGrid::chosen);
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        QApplication::sendEvent(w.grid->button(1), &event);
        ASSERT_EQ(spy.count(), c.presses) << "key " << c.key << " repeat " << c.autoRepeat;
        if (c.presses) {
            EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
        }
    }
}

TEST(WidgetsKeyboard, ArrowsGoToTheNearestChoiceThatWay) {
    // Six choices: two rows of three.
    const struct {
        int from;
        Qt::Key key;
        int to;
    } cases[] = {
        {0, Qt::Key_Right, 1}, {1, Qt::Key_Right, 2}, {2, Qt::Key_Left, 1}, {0, Qt::Key_Down, 3},
        {4, Qt::Key_Up, 1},    {5, Qt::Key_Left, 4},  {0, Qt::Key_Left, 0},  // nothing that way: it stays
        {3, Qt::Key_Down, 3},
    };
    for (const auto& c : cases) {
        GridWindow w(6);
        w.grid->button(c.from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(w.grid->button(c.from), c.key);
        EXPECT_EQ(w.focused(), c.to) << "from " << c.from << " key " << c.key;
    }
}

TEST(WidgetsKeyboard, APointerPressTakesTheChoiceWithoutMovingTheFocus) {
    GridWindow w(3);
    QSignalSpy spy(w.grid, &kit::ChoiceGrid::chosen);
    QTest::mouseClick(w.window->windowHandle(), Qt::LeftButton, {},
                      w.grid->button(2)->mapTo(w.window.get(), w.grid->button(2)->rect().center()));
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(w.focused(), 0);
}

TEST(WidgetsKeyboard, NewChoicesKeepTheKeyboardsPlace) {
    GridWindow w(3);
    w.grid->button(2)->setFocus(Qt::TabFocusReason);
    std::vector<kit::ChoiceGrid::Choice> next(4);
    w.grid->setChoices(next);
    EXPECT_EQ(w.focused(), 0);
}

// The ring's blue drawn on a button (nothing else the kit draws uses it).
int ringPixels(QWidget* button) {
    const QImage image = button->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - 0x1E) < 12 && std::abs(c.green() - 0x6F) < 12 &&
                 std::abs(c.blue() - 0xD9) < 12;
        }
    return n;
}

// The focus ring shows after the child used the keys, never after a click or a focus the program moved
// (a button that hid gives its focus on as Qt does on Tab: that is not the child's Tab).
TEST(WidgetsKeyboard, TheRingShowsOnlyAfterAKey) {
    GridWindow w(4);
    const auto click = [&](int i) {
        QTest::mouseClick(w.window->windowHandle(), Qt::LeftButton, {},
                          w.grid->button(i)->mapTo(w.window.get(), w.grid->button(i)->rect().center()));
    };
    const struct {
        const char* step;
        std::function<void()> act;
        int ringOn;  // the button with the ring, -1 none
    } steps[] = {
        {"a window that just opened", [] {}, -1},
        {"Tab", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }, 1},
        {"a click elsewhere", [&] { click(3); }, -1},
        {"an arrow", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down); }, 3},
        {"a click, then the focused button hides",
         [&] {
             click(0);
             w.grid->button(3)->hide();
         },
         -1},
        {"the program moves the focus as Tab would",
         [&] {
             w.grid->button(1)->setFocus(Qt::TabFocusReason);
             QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
             QApplication::sendEvent(w.grid->button(1), &in);
         },
         -1},
        {"Shift+Tab", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab); }, 0},
        {"the window activated again",
         [&] {
             QFocusEvent in(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
             QApplication::sendEvent(w.grid->button(0), &in);
         },
         -1},
        {"Space on the focused button", [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); },
         0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        for (int i = 0; i < w.grid->count(); ++i) {
            if (!w.grid->button(i)->isVisible()) continue;
            EXPECT_EQ(kit::focusRingShown(w.grid->button(i)), i == s.ringOn) << "button " << i;
            if (i == s.ringOn)
                EXPECT_GT(ringPixels(w.grid->button(i)), 200) << "button " << i;
            else
                EXPECT_EQ(ringPixels(w.grid->button(i)), 0) << "button " << i;
        }
    }
}

TEST(WidgetsAccessible, ChoicesAreNamedPushButtonsThatCanBePressed) {
    const struct {
        QString picture, caption, accessibleName, spoken;
    } cases[] = {
        {QString(), QStringLiteral("苹果"), QString(), QStringLiteral("苹果")},
        {QStringLiteral("dog-face"), QString(), QString(), QStringLiteral("dog face")},
        {QStringLiteral("dog-face"), QStringLiteral("小狗"), QStringLiteral("小狗，汪汪叫"),
         QStringLiteral("小狗，汪汪叫")},
    };
    for (const auto& c : cases) {
        kit::PictureButton button(c.picture, c.caption);
        if (!c.accessibleName.isEmpty()) button.setAccessibleName(c.accessibleName);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&button);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Button);
        EXPECT_EQ(face->text(QAccessible::Name), c.spoken);
        QAccessibleActionInterface* actions = face->actionInterface();
        ASSERT_NE(actions, nullptr);
        ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        QSignalSpy spy(&button, &kit::PictureButton::clicked);
        actions->doAction(QAccessibleActionInterface::pressAction());
        // The press comes from the event loop, so the tool's call is answered first.
        EXPECT_EQ(spy.count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(spy.count(), 1);
    }
}

TEST(WidgetsAccessible, TheNumberPadsDrawnKeysHaveNames) {
    kit::NumberPad pad;
    QStringList names;
    for (auto* key : pad.findChildren<kit::PictureButton*>()) names << key->spokenName();
    EXPECT_TRUE(names.contains(QStringLiteral("删掉一个")));
    EXPECT_TRUE(names.contains(QStringLiteral("好了")));
    EXPECT_TRUE(names.contains(QStringLiteral("7")));
    EXPECT_FALSE(names.contains(QString()));
}

}  // namespace
