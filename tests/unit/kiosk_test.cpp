// SPDX-License-Identifier: GPL-3.0-or-later
// Kiosk mode on the real main window (Qt offscreen): the sum generator, the hold before the gate, the
// gate's answers, Alt+F4, and the same controls outside kiosk mode. Time is a fake clock the tests move;
// the hold's timer is fired by hand.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "app/app_state.h"
#include "app/preferences.h"
#include "app/windows.h"
#include "menu/kiosk.h"
#include "menu/menu.h"
#include "platform/dialog/hold_feedback.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/tray/notify_icon.h"
#include "platform/window/program.h"
#include "settings/settings_window.h"
#include "support/menu_fixture.h"
#include "support/parent_gate_driver.h"
#include "support/test_support.h"
#include "tray/tray.h"

namespace fs = std::filesystem;

namespace {

// ----- the sum -----

TEST(GateSum, EverySumCarriesInTheOnesAndTheTens) {
    for (std::uint32_t seed : {1u, 7u, 42u, 2024u, 4000000000u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        std::set<std::pair<int, int>> distinct;
        std::set<int> leftOnes, rightOnes, leftTens, rightTens;
        for (int draw = 0; draw < 2000; ++draw) {
            const GateSum sum = MakeGateSum(random);
            const std::string text = GateSumText(sum);
            SCOPED_TRACE(text);
            ASSERT_GE(sum.left, 11);
            ASSERT_LE(sum.left, 99);
            ASSERT_GE(sum.right, 11);
            ASSERT_LE(sum.right, 99);
            ASSERT_NE(sum.left % 10, 0) << "no round tens";
            ASSERT_NE(sum.right % 10, 0);
            ASSERT_GE(sum.left % 10 + sum.right % 10, 10) << "the ones carry";
            ASSERT_GE(sum.left / 10 + sum.right / 10 + 1, 10) << "the tens carry";
            ASSERT_GE(sum.left + sum.right, 100);
            ASSERT_EQ(text, std::to_string(sum.left) + " + " + std::to_string(sum.right) + " = ?");
            distinct.insert({sum.left, sum.right});
            leftOnes.insert(sum.left % 10);
            rightOnes.insert(sum.right % 10);
            leftTens.insert(sum.left / 10);
            rightTens.insert(sum.right / 10);
        }
        EXPECT_GT(distinct.size(), 600u) << "not a handful of sums to learn by heart";
        EXPECT_EQ(leftOnes.size(), 9u);
        EXPECT_EQ(rightOnes.size(), 9u);
        EXPECT_EQ(leftTens.size(), 9u);
        EXPECT_EQ(rightTens.size(), 9u);
    }
}

// ----- the main menu -----

std::uint32_t FakeNow = 0;
std::uint32_t FakeClock() { return FakeNow; }

std::map<std::uint32_t, int> ShellCommands;
bool RecordShellCall(std::uint32_t command, std::uint8_t*) {
    ++ShellCommands[command];
    return true;
}

// One control that leads out of the program, and how a test sees that its action ran.
struct Control {
    const char* name;
    GatedControl control;
    std::int32_t AppState::*sprite;      // a scene item, or null
    platform::TransparentLabel** label;  // a hot spot, or null
};

const Control kSettings{"settings", GatedControl::Settings, &AppState::ItemSettingsId, nullptr};
const Control kWeb{"web", GatedControl::WebPage, &AppState::ItemWebId, nullptr};
const Control kHelp{"help", GatedControl::HelpFile, &AppState::ItemHelpId, nullptr};
const Control kExit{"exit", GatedControl::Exit, nullptr, &MainExitLabel};
const Control kMinimize{"minimize", GatedControl::Minimize, nullptr, &MinimizeLabel};

class KioskTest : public testsupport::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        m_browserLog = m_runDir + "/browser.log";
        const std::string browser = m_runDir + "/browser.sh";
        std::ofstream(browser) << "#!/bin/sh\necho opened >> '" << m_browserLog << "'\n";
        fs::permissions(browser, fs::perms::owner_all);
        setenv("BROWSER", browser.c_str(), 1);
        std::ofstream(m_runDir + "/kaln.dat") << "[kaln]\nkaln=https://example.org/\n";
        Prefs = Preferences{};
        FakeNow = 1000;
        SetKioskClockForTests(FakeClock);
        ShellCommands.clear();
        TrayShellCall = RecordShellCall;
    }
    void TearDown() override {
        TrayRemove();
        TrayShellCall = platform::shellNotifyIcon;
        MenuFixture::TearDown();
        SetKioskClockForTests(nullptr);
        Prefs = Preferences{};
        unsetenv("BROWSER");
    }
    void loadMenu(bool kiosk) {
        Prefs.kiosk = kiosk;
        ASSERT_TRUE(LoadMainWindow());
        testsupport::processEventsFor(30);
        m_settingsOpenings = 0;
        // The settings window is modal: it is counted and closed from inside its own loop.
        QObject::connect(&m_settingsCloser, &QTimer::timeout, [this] {
            if (SettingsWindow && SettingsWindow->isVisible() && SettingsWindow != m_lastSettings) {
                m_lastSettings = SettingsWindow;
                ++m_settingsOpenings;
                SettingsWindow->requestClose();
            }
        });
        m_settingsCloser.start(5);
    }

    // Where a control is, in the main window's pixels.
    QPoint centreOf(const Control& c) const {
        if (c.label) {
            const QWidget* label = *c.label;
            return label->geometry().center();
        }
        const std::int32_t id = App.*c.sprite;
        return MenuScene->mapTo(MainWindow,
                                QPoint(MenuScene->spriteLeft(id) + MenuScene->spriteWidth(id) / 2,
                                       MenuScene->spriteTop(id) + MenuScene->spriteHeight(id) / 2));
    }
    void press(const Control& c) {
        QTest::mousePress(MainWindow->windowHandle(), Qt::LeftButton, {}, centreOf(c));
    }
    void release(const Control& c) {
        QTest::mouseRelease(MainWindow->windowHandle(), Qt::LeftButton, {}, centreOf(c));
    }
    // The hold goes on for `ms` more milliseconds, and the hold's timer fires once.
    void holdOn(std::uint32_t ms) {
        FakeNow += ms;
        OnKioskHoldTimer(MainWindow->nativeHandle(), platform::kMessageTimer, 0, FakeNow);
    }

    QWidget* overlay(const char* name) const { return MainWindow->findChild<QWidget*>(QLatin1String(name)); }
    bool overlayShown(const char* name) const {
        QWidget* widget = overlay(name);
        return widget && widget->isVisible();
    }
    // Pixels of the ring's filling colour: how far the ring has filled, as drawn.
    int ringFilledPixels() const {
        QWidget* ring = overlay("holdRing");
        if (!ring) return 0;
        const QImage image = ring->grab().toImage();
        int filled = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = image.pixelColor(x, y);
                filled += std::abs(colour.red() - 0xFF) < 16 && std::abs(colour.green() - 0x8A) < 16 &&
                          std::abs(colour.blue() - 0x3D) < 16;
            }
        }
        return filled;
    }

    int browserOpenings() const {
        std::ifstream in(m_browserLog);
        int lines = 0;
        for (std::string line; std::getline(in, line);) ++lines;
        return lines;
    }
    // Counts for each control that shows what it did; help shows nothing a test can see from here.
    struct Ran {
        int settings, browser, minimized;
        bool operator==(const Ran&) const = default;
    };
    Ran ran() {
        // A browser starts detached; give it the time to write.
        for (int i = 0; i < 10; ++i) testsupport::processEventsFor(20);
        return {m_settingsOpenings, browserOpenings(),
                MainWindow && MainWindow->windowPlacement() == 2 ? 1 : 0};
    }

    std::string m_browserLog;
    QTimer m_settingsCloser;
    QPointer<platform::Window> m_lastSettings;
    int m_settingsOpenings = 0;
};

TEST_F(KioskTest, AHoldShorterThanThreeSecondsOnlyShowsTheHint) {
    loadMenu(true);
    for (const Control* c : {&kSettings, &kWeb, &kHelp, &kExit, &kMinimize}) {
        SCOPED_TRACE(c->name);
        testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
        press(*c);
        EXPECT_TRUE(overlayShown("holdRing")) << "the ring shows from the press on";
        EXPECT_FALSE(overlayShown("holdHint"));
        holdOn(1000);
        holdOn(1999);
        release(*c);
        testsupport::processEventsFor(20);
        EXPECT_EQ(gate.openings(), 0);
        EXPECT_FALSE(overlayShown("holdRing"));
        ASSERT_TRUE(overlayShown("holdHint"));
        auto* hint = static_cast<QLabel*>(overlay("holdHint"));
        EXPECT_EQ(hint->text().toStdString(), "家长请按住三秒钟");
        const QPoint offset = hint->geometry().center() - centreOf(*c);
        EXPECT_LT(std::abs(offset.x()), 150) << "beside its control: " << offset.x() << "," << offset.y();
        EXPECT_LT(std::abs(offset.y()), 80) << "beside its control: " << offset.x() << "," << offset.y();
        holdOn(5000);  // the timer after the release starts nothing again
        EXPECT_EQ(gate.openings(), 0);
        EXPECT_EQ(ran(), (Ran{0, 0, 0}));
    }
    EXPECT_TRUE(MainWindow && MainWindow->isVisible());
    EXPECT_TRUE(ShellCommands.empty()) << "no tray icon";
}

TEST_F(KioskTest, TheRingFillsAsTheHoldGoesOn) {
    loadMenu(true);
    press(kSettings);
    const int atStart = ringFilledPixels();
    holdOn(750);
    const int quarter = ringFilledPixels();
    holdOn(1500);
    const int threeQuarters = ringFilledPixels();
    EXPECT_LT(atStart, quarter);
    EXPECT_LT(quarter * 2, threeQuarters)
        << "at start " << atStart << ", a quarter " << quarter << ", three quarters " << threeQuarters;
    release(kSettings);
}

TEST_F(KioskTest, AThreeSecondHoldAsksTheSumAndARightAnswerRunsTheAction) {
    loadMenu(true);
    struct Case {
        const Control* control;
        Ran expected;
    };
    const Case cases[] = {
        {&kSettings, {1, 0, 0}},
        {&kWeb, {0, 1, 0}},
        {&kMinimize, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->name);
        if (MainWindow->windowPlacement() == 2) MainWindow->setWindowPlacement(0);
        const Ran before = ran();
        int asked = -1;
        bool ringHiddenMeanwhile = false;
        testsupport::ParentGateDriver gate([&](QDialog* g) {
            asked = testsupport::shownSumAnswer(g);
            ringHiddenMeanwhile = !overlayShown("holdRing");
            testsupport::typeOnPad(g, asked);
        });
        press(*c.control);
        holdOn(2999);
        EXPECT_EQ(gate.openings(), 0) << "not a millisecond early";
        holdOn(1);
        EXPECT_EQ(gate.openings(), 1);
        EXPECT_GE(asked, 100);
        EXPECT_TRUE(ringHiddenMeanwhile);
        release(*c.control);
        const Ran after = ran();
        EXPECT_EQ((Ran{after.settings - before.settings, after.browser - before.browser, after.minimized}),
                  c.expected);
        EXPECT_FALSE(overlayShown("holdHint")) << "a finished hold needs no hint";
    }
    EXPECT_EQ(ShellCommands[0], 1) << "the minimize hot spot put its icon in the tray";
}

TEST_F(KioskTest, AWrongAnswerOrCancelRunsNothing) {
    loadMenu(true);
    struct Case {
        const char* name;
        std::function<void(QDialog*)> answer;
    };
    const Case cases[] = {
        {"cancel", [](QDialog* g) { testsupport::pressPadKey(g, QStringLiteral("parentGateCancel")); }},
        {"Escape", [](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); }},
        {"one wrong answer, then cancel",
         [](QDialog* g) {
             testsupport::typeOnKeyboard(g, testsupport::shownSumAnswer(g) + 1);
             QTest::keyClick(g, Qt::Key_Escape);
         }},
        {"wrong answers until the gate closes",
         [](QDialog* g) {
             for (int i = 0; i < 10 && g->isVisible(); ++i)
                 testsupport::typeOnPad(g, testsupport::shownSumAnswer(g) - 1);
         }},
    };
    for (const Case& c : cases) {
        for (const Control* control : {&kSettings, &kWeb, &kMinimize, &kExit}) {
            SCOPED_TRACE(std::string(c.name) + " on " + control->name);
            testsupport::ParentGateDriver gate(c.answer);
            press(*control);
            holdOn(3000);
            release(*control);
            EXPECT_EQ(gate.openings(), 1);
            EXPECT_EQ(ran(), (Ran{0, 0, 0}));
            EXPECT_TRUE(MainWindow && MainWindow->isVisible());
        }
    }
}

TEST_F(KioskTest, TheHoldEndsWhenTheButtonIsFoundUp) {
    loadMenu(true);
    testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
    // A press whose release went elsewhere (outside the menu's surface): the button is up by now.
    OnObjectLeftPressed(App.ItemSettingsId);
    EXPECT_TRUE(overlayShown("holdRing"));
    holdOn(4000);
    EXPECT_EQ(gate.openings(), 0);
    EXPECT_FALSE(overlayShown("holdRing"));
    EXPECT_TRUE(overlayShown("holdHint"));
}

TEST_F(KioskTest, TheKeyboardOnAGatedItemOnlyShowsTheHint) {
    loadMenu(true);
    testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
    for (const Control* c : {&kSettings, &kWeb, &kHelp}) {
        SCOPED_TRACE(c->name);
        platform::hideHoldHint();
        // What Enter on the lit item does.
        OnObjectLeftReleased(App.*c->sprite, App.*c->sprite);
        EXPECT_TRUE(overlayShown("holdHint"));
    }
    EXPECT_EQ(gate.openings(), 0);
    EXPECT_EQ(ran(), (Ran{0, 0, 0}));
}

TEST_F(KioskTest, SubjectsAndTheMusicSwitchStayFree) {
    loadMenu(true);
    testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
    for (MenuAction action : {MenuAction::Subject, MenuAction::SwitchMusic, MenuAction::None})
        EXPECT_FALSE(KioskHoldsAction(action));
    for (MenuAction action : {MenuAction::Settings, MenuAction::WebPage, MenuAction::HelpFile})
        EXPECT_TRUE(KioskHoldsAction(action));
    OnObjectLeftPressed(App.SoundToggleId);
    OnObjectLeftPressed(App.ItemMathId);
    EXPECT_FALSE(overlayShown("holdRing"));
    const bool musicOn = App.mutedMarker == nullptr || App.mutedMarker[0] == '\0';
    OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
    EXPECT_NE(App.mutedMarker == nullptr || App.mutedMarker[0] == '\0', musicOn);
    EXPECT_EQ(gate.openings(), 0);
}

TEST_F(KioskTest, AltF4AsksTheSum) {
    loadMenu(true);
    QPointer<platform::Window> main = MainWindow;
    {
        testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
        main->close();  // what the window system's close request comes to
        testsupport::processEventsFor(30);
        EXPECT_EQ(gate.openings(), 1);
        ASSERT_TRUE(main);
        EXPECT_TRUE(main->isVisible());
    }
    {
        testsupport::ParentGateDriver gate([](QDialog* g) {
            for (int i = 0; i < 10 && g->isVisible(); ++i)
                testsupport::typeOnKeyboard(g, testsupport::shownSumAnswer(g) + 10);
        });
        main->close();
        testsupport::processEventsFor(30);
        EXPECT_EQ(gate.openings(), 1);
        ASSERT_TRUE(main) << "three wrong answers keep the window";
    }
    {
        testsupport::ParentGateDriver gate(
            [](QDialog* g) { testsupport::typeOnKeyboard(g, testsupport::shownSumAnswer(g)); });
        main->close();
        testsupport::processEventsFor(30);
        EXPECT_EQ(gate.openings(), 1);
        EXPECT_FALSE(main) << "answered: the window closes";
        EXPECT_EQ(MainWindow, nullptr);
    }
}

TEST_F(KioskTest, OutsideKioskModeEveryControlActsAtOnce) {
    loadMenu(false);
    testsupport::ParentGateDriver gate([](QDialog* g) { QTest::keyClick(g, Qt::Key_Escape); });
    for (MenuAction action : {MenuAction::Settings, MenuAction::WebPage, MenuAction::HelpFile})
        EXPECT_FALSE(KioskHoldsAction(action));

    press(kSettings);
    release(kSettings);
    EXPECT_EQ(ran(), (Ran{1, 0, 0}));
    press(kWeb);
    release(kWeb);
    EXPECT_EQ(ran(), (Ran{1, 1, 0}));
    press(kMinimize);
    release(kMinimize);
    EXPECT_EQ(ran(), (Ran{1, 1, 1}));
    EXPECT_EQ(ShellCommands[0], 1);
    // Unhooked first: the destroy notification of a window hooked by the tray ends the program.
    TrayRemove();
    MainWindow->setWindowPlacement(0);

    EXPECT_EQ(overlay("holdRing"), nullptr) << "no ring was ever made";
    EXPECT_EQ(overlay("holdHint"), nullptr);
    QPointer<platform::Window> main = MainWindow;
    main->close();
    testsupport::processEventsFor(30);
    EXPECT_FALSE(main) << "the window system's close is obeyed";
    EXPECT_EQ(gate.openings(), 0);
}

}  // namespace
