// SPDX-License-Identifier: GPL-3.0-or-later
// SuperButton: the hover cue once per entry, the click on release over the button, the disabled
// state, and what it draws (faces, caption colours, border), with real pointer events delivered to the
// window the way the window system would and a recording sound output.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>

#include "media/catalogue.h"
#include "platform/sound/recording_sound_output.h"
#include "platform/window/super_button.h"
#include "platform/window/window.h"
#include "support/test_support.h"

namespace {

using platform::RecordingSoundOutput;
using platform::SuperButton;

constexpr QPoint kInside(60, 54);  // centre of the button at (0,40) 120x28
// Same column as kInside but at y 10, above the button rows 40 to 67, so the pointer here is over
// none of the buttons that the tests create.
constexpr QPoint kOutside(60, 10);

// The three caption colours differ, so counting pixels of a colour shows which state was drawn.
// The border colour is not set here and keeps the style's default, which the drawing test reads
// back from `borderLine`.
platform::SuperButtonStyle TestStyle() {
    platform::SuperButtonStyle s;
    s.captionOutside = QColor(128, 0, 0);
    s.captionOver = QColor(236, 236, 236);
    s.captionFocused = QColor(0, 0, 0);
    s.faceOutside = QColor(236, 233, 216);
    s.faceOver = QColor(255, 252, 235);
    s.faceFocused = QColor(236, 233, 216);
    return s;
}

class SuperButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto recorder = std::make_unique<RecordingSoundOutput>();
        // The raw pointer has to be taken before the move, because the unique_ptr is empty
        // afterwards. It stays usable for as long as the installed output exists.
        m_sound = recorder.get();
        platform::installSoundOutput(std::move(recorder));
        m_window = new platform::Window({"buttons", 200, 120});
        m_button = new SuperButton(m_window, 0, 40, 120, 28, "初学声母", TestStyle());
        m_button->setNormalPicture(media::button_normal);
        m_button->setHotPicture(media::button_hot);
        m_button->setHoverCue(media::sound_hover);
        m_button->setClickedHandler([this] { ++m_clicks; });
        m_window->load(platform::Modality::NotModal);
        // The pointer is parked off the button so that a test's first move to kInside is a real
        // entry, wherever the previous test left it.
        QTest::mouseMove(m_window->windowHandle(), kOutside);
        testsupport::processEventsFor(20);
        // Anything recorded while the window was shown is dropped here, so cues() counts from zero
        // in the test body.
        m_sound->events.clear();
    }
    void TearDown() override {
        // The held-button state belongs to the application and outlives the window. A test that
        // stopped between press and release would otherwise hand a pressed button to the next one.
        if (QGuiApplication::mouseButtons() != Qt::NoButton)
            QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, kOutside);
        m_window->requestClose();
        testsupport::processEventsFor(20);
    }
    // Takes window coordinates, not button coordinates, and processes events so that hover state
    // and cues are up to date on return.
    void moveTo(QPoint p) {
        QTest::mouseMove(m_window->windowHandle(), p);
        QApplication::processEvents();
    }
    int cues() const { return m_sound->countWaves(); }
    // The image holds the button alone, so pixels count from its own corner: window point (0,40)
    // is pixel (0,0). The fixed format lets two grabs be compared directly.
    QImage drawn() { return m_button->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    RecordingSoundOutput* m_sound = nullptr;
    platform::Window* m_window = nullptr;
    SuperButton* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(SuperButtonTest, CuePlaysOncePerEntryOnTheButtonsOwnVoice) {
    moveTo(kInside);
    ASSERT_EQ(cues(), 1);
    EXPECT_TRUE(m_button->isHot());
    const auto cue = m_sound->events.front();  // a copy: later cues reallocate `events`
    EXPECT_EQ(cue.bytes, platform::ByteVector(media::sound_hover.begin(), media::sound_hover.end()));
    EXPECT_NE(cue.voice, 0) << "a voice of its own, so that a new entry replaces the old cue";

    // These two points are (80,57) and (30,49), both still within x 0 to 119 and y 40 to 67.
    moveTo(kInside + QPoint(20, 3));
    moveTo(kInside + QPoint(-30, -5));
    EXPECT_EQ(cues(), 1) << "moving inside plays nothing more";

    moveTo(kOutside);
    EXPECT_FALSE(m_button->isHot());
    EXPECT_EQ(cues(), 1);

    moveTo(kInside);
    EXPECT_EQ(cues(), 2) << "leave and re-enter plays again";
    EXPECT_EQ(m_sound->events.back().voice, cue.voice);

    // Another button has a voice of its own: its cue never cuts this one's.
    auto* other = new SuperButton(m_window, 130, 40, 60, 28, "b", TestStyle());
    other->setHoverCue(media::sound_hover);
    // (160,54) lies within the second button, x 130 to 189, so the pointer passes from one button
    // to the other and the third cue must come from the new one.
    moveTo(QPoint(160, 54));
    ASSERT_EQ(cues(), 3);
    EXPECT_NE(m_sound->events.back().voice, cue.voice);
}

TEST_F(SuperButtonTest, EnteringWithTheLeftButtonHeldNeitherLightsNorPlays) {
    QTest::mousePress(m_window->windowHandle(), Qt::LeftButton, {}, kOutside);
    moveTo(kInside);
    moveTo(kInside + QPoint(5, 0));
    EXPECT_FALSE(m_button->isHot());
    EXPECT_EQ(cues(), 0);
    // A synthetic entry while the button is held (as when the press began outside the program).
    const QPointF at(kInside);
    // While a button is held, Qt keeps sending mouse events to the widget that took the press, so
    // the moves above may not reach the button. Sending the entry directly tests the button's own
    // check of the held state.
    QEnterEvent enter(at, at, at);
    QApplication::sendEvent(m_button, &enter);
    EXPECT_FALSE(m_button->isHot());
    EXPECT_EQ(cues(), 0);
    QTest::mouseRelease(m_window->windowHandle(), Qt::LeftButton, {}, kInside + QPoint(5, 0));
    EXPECT_EQ(m_clicks, 0) << "the press began elsewhere";
}

TEST_F(SuperButtonTest, ClickFiresOnLeftReleaseOverTheButtonOnly) {
    struct Case {
        const char* what;
        QPoint press, release;
        Qt::MouseButton button;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", kInside, kInside + QPoint(10, 0), Qt::LeftButton, 1},
        {"released outside", kInside, kOutside, Qt::LeftButton, 0},
        {"pressed outside", kOutside, kInside, Qt::LeftButton, 0},
        {"right button", kInside, kInside, Qt::RightButton, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows share one fixture, so the count from the row before must be cleared.
        m_clicks = 0;
        moveTo(c.press);
        QTest::mousePress(m_window->windowHandle(), c.button, {}, c.press);
        EXPECT_EQ(m_clicks, 0) << "nothing on the press";
        moveTo(c.release);
        QTest::mouseRelease(m_window->windowHandle(), c.button, {}, c.release);
        EXPECT_EQ(m_clicks, c.clicks);
        // Leaving the button makes the next row's move to its press point a new entry rather than
        // a move inside.
        moveTo(kOutside);
    }
}

TEST_F(SuperButtonTest, DisabledButtonNeitherLightsNorSoundsNorClicks) {
    // The reference picture is taken while the button is enabled and the pointer is away from it,
    // so the later difference comes from disabling alone.
    const QImage normal = drawn();
    m_button->setButtonEnabled(false);
    EXPECT_FALSE(m_button->isButtonEnabled());
    moveTo(kInside);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, kInside);
    EXPECT_FALSE(m_button->isHot());
    EXPECT_EQ(cues(), 0);
    EXPECT_EQ(m_clicks, 0);

    // Without a disabled face the normal face is shown greyed: no colour left in it.
    const QImage greyed = drawn();
    EXPECT_NE(greyed, normal);
    // Column 5 is near the left edge and row 14 is halfway down the 28 rows, so the sample is
    // taken from the face, away from the border and the centred caption.
    const QRgb middle = greyed.pixel(5, 14);
    EXPECT_TRUE(qRed(middle) == qGreen(middle) && qGreen(middle) == qBlue(middle)) << std::hex << middle;

    // With one, the disabled face is shown.
    m_button->setDisabledPicture(media::button_hot);
    const QRgb disabledFace = drawn().pixel(5, 14);
    // A greyed pixel has equal channels, so red below blue also proves that the supplied face is
    // shown with its colour kept.
    EXPECT_LT(qRed(disabledFace), qBlue(disabledFace)) << "the blue bar of button_hot";

    // The pointer leaves before the button is enabled, so the next move is an entry that can light
    // it and play the cue.
    moveTo(kOutside);
    m_button->setButtonEnabled(true);
    moveTo(kInside);
    EXPECT_TRUE(m_button->isHot());
    EXPECT_EQ(cues(), 1);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, kInside);
    EXPECT_EQ(m_clicks, 1);
}

// Counts pixels close to `colour` (the caption is antialiased; its core pixels match closely).
int CountNear(const QImage& image, QColor colour, int tolerance = 24) {
    // The tolerance applies to each channel separately and includes its limit: for (128,0,0) with
    // 24, red 104 to 152 and green and blue up to 24 match. Each comparison adds 0 or 1.
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            n += std::abs(p.red() - colour.red()) <= tolerance &&
                 std::abs(p.green() - colour.green()) <= tolerance &&
                 std::abs(p.blue() - colour.blue()) <= tolerance;
        }
    }
    return n;
}

TEST_F(SuperButtonTest, DrawsFaceCaptionInTheStateColourAndBorder) {
    const platform::SuperButtonStyle style = TestStyle();
    const QImage outside = drawn();
    EXPECT_GT(CountNear(outside, style.captionOutside), 20) << "dark red caption over the light face";
    // The tolerance must be below 20 here: captionOver (236,236,236) and the light face
    // (236,233,216) differ by 20 in blue, so the default of 24 would count face pixels as caption.
    EXPECT_EQ(CountNear(outside, style.captionOver, 12), 0);
    EXPECT_EQ(QColor(outside.pixel(0, 0)), style.borderLine);
    EXPECT_EQ(QColor(outside.pixel(119, 27)), style.borderLine);

    moveTo(kInside);
    const QImage over = drawn();
    EXPECT_GT(CountNear(over, style.captionOver, 12), 20) << "light caption over the dark hot face";
    EXPECT_EQ(CountNear(over, style.captionOutside, 12), 0);
    EXPECT_EQ(QColor(over.pixel(0, 0)), style.borderLine);

    // The caption sits in the middle: its left and right margins differ by at most a pixel or two.
    int first = 120, last = -1;
    for (int x = 0; x < 120; ++x) {
        for (int y = 2; y < 26; ++y) {
            // The copy is a single pixel, so the count is 0 or 1 and serves as a yes or no for
            // this position.
            if (CountNear(over.copy(x, y, 1, 1), style.captionOver, 12)) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    // If no caption pixel was found, the start values 120 and -1 remain and this stops the test
    // before the margins are compared.
    ASSERT_LT(first, last);
    // The left margin is `first` and the right one is 119 - last. With first 30 and last 88 they
    // are 30 and 31, a difference of 1.
    EXPECT_LE(std::abs(first - (119 - last)), 3) << first << " " << last;

    // Without face pictures the face colour of the state fills the button.
    auto* plain = new SuperButton(m_window, 130, 40, 60, 28, "", style);
    // The pointer is still over the first button, so this one is in its outside state. The empty
    // caption leaves pixel (10,10) to the face colour.
    EXPECT_EQ(QColor(plain->grab().toImage().pixel(10, 10)), style.faceOutside);
    moveTo(QPoint(160, 54));
    EXPECT_EQ(QColor(plain->grab().toImage().pixel(10, 10)), style.faceOver);
}

TEST_F(SuperButtonTest, FocusedButtonUsesTheFocusedCaptionColour) {
    const platform::SuperButtonStyle style = TestStyle();
    m_window->activateWindow();
    QApplication::processEvents();
    // The window's opening may already have given the button the focus, unshown; focused on purpose
    // it shows it.
    m_button->clearFocus();
    m_button->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    if (!m_button->hasFocus()) GTEST_SKIP() << "the platform gave no focus";
    const QImage focused = drawn();
    EXPECT_GT(CountNear(focused, style.captionFocused, 30), 20);
    EXPECT_EQ(CountNear(focused, style.captionOutside, 12), 0);
}

TEST_F(SuperButtonTest, AWindowThatOpensShowsNoFocusedColoursUntilAKey) {
    const platform::SuperButtonStyle style = TestStyle();
    m_window->activateWindow();
    m_button->setFocus(Qt::ActiveWindowFocusReason);
    QApplication::processEvents();
    if (!m_button->hasFocus()) GTEST_SKIP() << "the platform gave no focus";
    EXPECT_GT(CountNear(drawn(), style.captionOutside, 12), 20);
    // A key shows where the keyboard is.
    QTest::keyClick(m_button, Qt::Key_Space);
    EXPECT_EQ(CountNear(drawn(), style.captionOutside, 12), 0);
}

TEST_F(SuperButtonTest, SpaceAndEnterPressAndTheArrowsGoToTheNextButton) {
    auto* right = new SuperButton(m_window, 130, 40, 60, 28, "学汉字", TestStyle());
    int rightClicks = 0;
    right->setClickedHandler([&rightClicks] { ++rightClicks; });
    m_window->activateWindow();
    m_button->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (!m_button->hasFocus()) GTEST_SKIP() << "the platform gave no focus";
    const struct {
        Qt::Key key;
        bool autoRepeat;
        int clicks;
    } presses[] = {{Qt::Key_Space, false, 1},
                   {Qt::Key_Return, false, 2},
                   {Qt::Key_Enter, false, 3},
                   {Qt::Key_Space, true, 3}};
    for (const auto& p : presses) {
        QKeyEvent event(QEvent::KeyPress, p.key, Qt::NoModifier, QString(), p.autoRepeat);
        QApplication::sendEvent(m_button, &event);
        EXPECT_EQ(m_clicks, p.clicks) << "key " << p.key;
    }
    QTest::keyClick(m_button, Qt::Key_Right);
    EXPECT_TRUE(right->hasFocus());
    QTest::keyClick(right, Qt::Key_Space);
    EXPECT_EQ(rightClicks, 1);
    QTest::keyClick(right, Qt::Key_Left);
    EXPECT_TRUE(m_button->hasFocus());
    // A disabled button is passed over.
    right->setButtonEnabled(false);
    QTest::keyClick(m_button, Qt::Key_Right);
    EXPECT_TRUE(m_button->hasFocus());
}

}  // namespace
