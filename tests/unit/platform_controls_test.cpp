// SPDX-License-Identifier: GPL-3.0-or-later
// The simple controls: picture box (drawing and capture), transparent label, the shared tooltip, the
// edit box and the message box.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "platform/picture/picture.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// The bytes are promoted to int before they are shifted, which is enough for the first three. The
// top byte is cast to unsigned first, because a value of 0x80 or more shifted left by 24 would not
// fit a signed int. Nothing is bounds-checked here: the caller must know that at + 3 lies inside
// the buffer.
std::uint32_t le32(const ByteVector& bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
std::uint32_t le16(const ByteVector& bytes, std::size_t at) { return bytes[at] | bytes[at + 1] << 8; }

// A picture file of four coloured quadrants, encoded the way a user's photo would arrive.
ByteVector quadrantPicture(int width, int height, const char* format) {
    QImage image(width, height, QImage::Format_RGB32);
    // The right and lower rectangles take the remainder of the division, so odd sizes leave no
    // unpainted strip. A height of 675 splits into 337 rows above and 338 below.
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(255, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height / 2, QColor(0, 255, 0));
    painter.fillRect(0, height / 2, width / 2, height - height / 2, QColor(0, 0, 255));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(255, 255, 0));
    painter.end();
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // A QBuffer has no file name whose suffix could select the encoder, so the format must be
    // passed explicitly.
    image.save(&buffer, format);
    return ByteVector(data.begin(), data.end());
}

// The colour of pixel (x, y) (top-down) in a 24-bit bottom-up bitmap file.
QColor bitmapPixel(const ByteVector& file, int x, int y) {
    const int width = static_cast<int>(le32(file, 18));
    const int height = static_cast<int>(le32(file, 22));
    // Rows are padded to a multiple of four bytes: 250 pixels take 750 bytes, and (750 + 3) & ~3
    // gives 752.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    // Row 0 of the picture is the last row in the file, hence height - 1 - y. For a 250x188 file,
    // pixel (244, 182) starts at 54 + 752 * 5 + 244 * 3 = 4546. The three bytes there are blue,
    // green and red, so they are handed to QColor in reverse. Coordinates are not checked against
    // the size.
    const std::uint8_t* p = file.data() + 54 + stride * (height - 1 - y) + x * 3;
    return QColor(p[2], p[1], p[0]);
}

// All three channels must be within the tolerance on their own; the bound itself still counts as
// near. Alpha is not compared.
bool near(const QColor& a, const QColor& b, int tolerance = 8) {
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

std::string describe(const QColor& c) {
    return std::to_string(c.red()) + "," + std::to_string(c.green()) + "," + std::to_string(c.blue());
}

// Holds the one window a test opens and closes it afterwards, even when an ASSERT left the test
// early. The QPointer turns null if the window is destroyed during the test, so TearDown never
// touches a dead object.
class ControlsTest : public ::testing::Test {
protected:
    // Only the latest window is remembered, so a test that called this twice would leave the first
    // one open. The window is not loaded here: tests add their controls first and then call load
    // themselves.
    Window* makeWindow(int width = 400, int height = 300) {
        WindowDefinition def;
        def.title = "controls";
        def.width = width;
        def.height = height;
        m_window = new Window(def);
        return m_window;
    }
    void TearDown() override {
        if (m_window) m_window->requestClose();
        // Closing may leave work queued in the event loop. Running it here keeps it from spilling
        // into the next test.
        testsupport::processEventsFor(20);
    }
    QPointer<Window> m_window;
};

TEST_F(ControlsTest, CaptureWritesAFullSizeBottomUpBitmap) {
    Window* window = makeWindow();
    auto* box = new PictureBox(window, 10, 10, 250, 188, Border::None, PictureMode::Stretch);
    box->setPicture(quadrantPicture(250, 188, "BMP"));
    window->load(Modality::NotModal);

    const ByteVector file = box->captureAsBitmapFile();
    // 188 rows of 752 bytes make 141376 bytes of pixels, after 54 bytes of headers. This has to be
    // an ASSERT, since the reads below index the file without checking its length.
    ASSERT_EQ(file.size(), 54u + 141376u);
    struct Field {
        std::size_t offset;
        int width;
        std::uint32_t value;
        const char* name;
    };
    // Offsets count from the start of the file, so the info header's own fields begin at 14. The
    // signature is the letters B and M, bytes 0x42 and 0x4D, which read as a little-endian number
    // give 0x4D42.
    constexpr Field fields[] = {{0, 2, 0x4D42, "signature"}, {2, 4, 54 + 141376, "file size"},
                                {6, 2, 0, "reserved"},       {8, 2, 0, "reserved"},
                                {10, 4, 54, "pixel offset"}, {14, 4, 40, "info size"},
                                {18, 4, 250, "width"},       {22, 4, 188, "height"},
                                {26, 2, 1, "planes"},        {28, 2, 24, "bits"},
                                {30, 4, 0, "compression"},   {34, 4, 141376, "image size"},
                                {38, 4, 0, "x resolution"},  {42, 4, 0, "y resolution"},
                                {46, 4, 0, "colours used"},  {50, 4, 0, "important colours"}};
    for (const Field& f : fields) {
        EXPECT_EQ(f.width == 2 ? le16(file, f.offset) : le32(file, f.offset), f.value) << f.name;
    }

    // Every row ends with two zero bytes of padding.
    for (int row = 0; row < 188; ++row) {
        // The padding follows the 750 colour bytes of each row. For row 0 it is at offsets 804 and
        // 805.
        const std::size_t end = 54 + 752 * static_cast<std::size_t>(row) + 750;
        ASSERT_EQ(file[end], 0) << "row " << row;
        ASSERT_EQ(file[end + 1], 0) << "row " << row;
    }

    // Pixel for pixel against what the widget shows, and the quadrants where they belong.
    const QImage shown = box->grab().toImage();
    for (int y = 0; y < 188; ++y) {
        for (int x = 0; x < 250; ++x) {
            // Passing the grabbed pixel through QColor sets its alpha to opaque, so the comparison
            // rests on red, green and blue alone. The match must be exact, and ASSERT stops at the
            // first of 47000 pixels that differs instead of reporting them all.
            ASSERT_EQ(bitmapPixel(file, x, y).rgb(), QColor(shown.pixel(x, y)).rgb()) << x << "," << y;
        }
    }
    struct Sample {
        int x, y;
        QColor colour;
    };
    // The exact comparison above would also pass if widget and file were wrong in the same way,
    // for example both upside down. These points, each five pixels in from a corner, tie the
    // result to the source picture.
    const Sample samples[] = {{5, 5, QColor(255, 0, 0)},
                              {244, 5, QColor(0, 255, 0)},
                              {5, 182, QColor(0, 0, 255)},
                              {244, 182, QColor(255, 255, 0)}};
    for (const Sample& s : samples) {
        EXPECT_TRUE(near(bitmapPixel(file, s.x, s.y), s.colour))
            << s.x << "," << s.y << " is " << describe(bitmapPixel(file, s.x, s.y));
    }
}

// On a HiDPI screen the capture is still 250x188: it is stored in the frame photo's file, which the
// frames draw at its own size. The scale factor is fixed when the application starts, so the capture
// runs in a child process started with it.
[[noreturn]] void CaptureAtScaleTwo() {
    if (qApp->devicePixelRatio() < 1.5) ::_exit(10);
    WindowDefinition def;
    def.title = "hidpi";
    def.width = 400;
    def.height = 300;
    auto* window = new Window(def);
    auto* box = new PictureBox(window, 10, 10, 250, 188, Border::None, PictureMode::Stretch);
    box->setPicture(quadrantPicture(1024, 768, "PNG"));
    window->load(Modality::NotModal);
    const ByteVector file = box->captureAsBitmapFile();
    if (file.size() != 54u + 141376u || le32(file, 18) != 250 || le32(file, 22) != 188) ::_exit(11);
    if (!near(bitmapPixel(file, 5, 5), QColor(255, 0, 0)) ||
        !near(bitmapPixel(file, 244, 182), QColor(255, 255, 0)))
        ::_exit(12);
    ::_exit(0);
}

TEST(HiDpiCapture, TheStoredPhotoIs250x188LogicalPixels) {
    // The threadsafe style starts the test program afresh for the child, so its QApplication is
    // built with the scale factor already in the environment. A plain fork would inherit the
    // parent's application with its old factor. The variable must therefore be set before
    // EXPECT_EXIT and is removed afterwards, so that later children do not inherit it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ::setenv("QT_SCALE_FACTOR", "2", 1);
    EXPECT_EXIT(CaptureAtScaleTwo(), ::testing::ExitedWithCode(0), "");
    ::unsetenv("QT_SCALE_FACTOR");
}

TEST_F(ControlsTest, PictureBoxModesAndBorder) {
    Window* window = makeWindow();
    // A 40x30 picture in a 100x80 box: stretched it fills the box, at natural size it leaves the plain
    // background; the border is drawn outside the picture.
    auto* natural = new PictureBox(window, 0, 0, 100, 80, Border::SingleLine, PictureMode::NaturalSize);
    auto* stretched = new PictureBox(window, 120, 0, 100, 80, Border::None, PictureMode::Stretch);
    auto* empty = new PictureBox(window, 240, 0, 100, 80, Border::None, PictureMode::Stretch);
    const ByteVector picture = quadrantPicture(40, 30, "BMP");
    natural->setPicture(picture);
    stretched->setPicture(picture);
    // These four bytes match no picture format, so this box has nothing to draw and shows its bare
    // background.
    empty->setPicture(ByteVector{'n', 'o', 'p', 'e'});
    window->load(Modality::NotModal);

    const QImage n = natural->grab().toImage();
    const QImage s = stretched->grab().toImage();
    const QImage e = empty->grab().toImage();
    // The background colour is read from the empty box instead of being written down, so the test
    // does not depend on the colours of the desktop theme.
    const QColor background = QColor(e.pixel(50, 40));
    struct Probe {
        const QImage* image;
        int x, y;
        QColor colour;
        const char* what;
    };
    // In the stretched box the quadrants meet at (50, 40), so (90, 70) is yellow only if the
    // picture was enlarged; at its natural 40x30 that point would be background. The point (60,
    // 50) in the other box checks the opposite case.
    const Probe probes[] = {
        {&n, 2, 2, QColor(255, 0, 0), "natural: picture starts inside the border"},
        {&n, 39, 29, QColor(255, 255, 0), "natural: last picture pixel"},
        {&n, 60, 50, background, "natural: background beyond the picture"},
        {&s, 10, 10, QColor(255, 0, 0), "stretched: top-left quadrant"},
        {&s, 90, 70, QColor(255, 255, 0), "stretched: bottom-right quadrant reaches the far corner"},
        {&e, 0, 0, background, "undecodable: only the background"},
    };
    for (const Probe& p : probes) {
        const QColor got(p.image->pixel(p.x, p.y));
        EXPECT_TRUE(near(got, p.colour)) << p.what << ": " << describe(got);
    }
    const QColor border(n.pixel(0, 0));
    // The border's colour is not fixed by the test. It only has to differ from the picture's red
    // by more than 40 in some channel, and to be the same on the left edge and in the bottom-right
    // corner.
    EXPECT_FALSE(near(border, QColor(255, 0, 0), 40)) << "the border covers the picture's first pixel";
    EXPECT_EQ(QColor(n.pixel(0, 40)).rgb(), border.rgb());
    EXPECT_EQ(QColor(n.pixel(99, 79)).rgb(), border.rgb());
}

TEST_F(ControlsTest, AnimatedPictureAdvancesThroughItsFrames) {
    std::ifstream in(testsupport::fixturePath("pictures/animated_3x2.gif"), std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being parsed as a
    // function declaration.
    const ByteVector gif((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto decoded = decodePicture(gif);
    ASSERT_TRUE(decoded && decoded->animated());
    // A pixel whose colour differs between the first two frames shows whether the box moved on.
    FramePlayer player(decoded);
    // Each frame is kept as its own QImage, so advancing the player does not change the one taken
    // before.
    const QImage first = player.image();
    player.advance();
    const QImage second = player.image();
    QPoint probe(-1, -1);
    // The break leaves only the inner loop; the outer one ends because probe.x() is no longer
    // negative. If the frames are identical the probe stays at -1 and the assertion below fails.
    for (int y = 0; y < decoded->height() && probe.x() < 0; ++y) {
        for (int x = 0; x < decoded->width(); ++x) {
            if (first.pixel(x, y) != second.pixel(x, y)) {
                probe = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(probe.x(), 0) << "the fixture's first two frames differ somewhere";

    Window* window = makeWindow();
    // With natural size and no border, a picture pixel has the same coordinates in the widget, so
    // the probe found in the decoded frames can be used on the grab unchanged.
    auto* box = new PictureBox(window, 0, 0, 40, 30, Border::None, PictureMode::NaturalSize);
    box->setPicture(gif);
    window->load(Modality::NotModal);
    auto shown = [&] { return QColor(box->grab().toImage().pixel(probe)).rgb(); };
    EXPECT_EQ(shown(), QColor(first.pixel(probe)).rgb());
    bool advanced = false;
    // Polls every 20 ms for up to 3 seconds and stops as soon as the second frame is seen. The
    // step must be shorter than the time that frame stays up, or a poll could miss it; the
    // fixture's second frame lasts 300 ms.
    for (int waited = 0; waited < 3000 && !advanced; waited += 20) {
        testsupport::processEventsFor(20);
        advanced = shown() == QColor(second.pixel(probe)).rgb();
    }
    EXPECT_TRUE(advanced) << "the second frame never showed";
}

TEST_F(ControlsTest, IgnoredInputLetsClicksThroughToTheLabelBelow) {
    Window* window = makeWindow();
    auto* label = new TransparentLabel(window, 20, 20, 100, 100);
    auto* ignoring =
        new PictureBox(window, 20, 20, 100, 100, Border::None, PictureMode::Stretch, Input::Ignored);
    ignoring->raise();
    int presses = 0;
    label->setLeftPressedHandler([&](int, int) { ++presses; });
    window->load(Modality::NotModal);
    // The click goes to the native window, not to a widget, so Qt itself decides which control
    // lies under (50, 50). Sent straight to the label, it would prove nothing about the picture
    // box on top.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(presses, 1);

    auto* accepting = new PictureBox(window, 20, 20, 100, 100, Border::None, PictureMode::Stretch);
    accepting->raise();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(presses, 1) << "an accepting picture box takes the click itself";
}

TEST_F(ControlsTest, TransparentLabelReportsLeftButtonInLabelPixelsAndShowsWhatIsBelow) {
    Window* window = makeWindow(900, 675);
    auto* below = new PictureBox(window, 0, 0, 900, 675, Border::None, PictureMode::Stretch);
    below->setPicture(quadrantPicture(900, 675, "BMP"));
    auto* label = new TransparentLabel(window, 780, 2, 56, 44);
    std::vector<std::string> events;
    auto record = [&](const char* what) {
        // The text pointer is captured by value because the returned handler outlives this call
        // and its parameter. The event list is captured by reference, so all three handlers append
        // to one list and their relative order is kept.
        return [&events, what](int x, int y) {
            events.push_back(std::string(what) + std::to_string(x) + "," + std::to_string(y));
        };
    };
    label->setLeftPressedHandler(record("press "));
    label->setPointerMovedHandler(record("move "));
    label->setLeftReleasedHandler(record("release "));
    window->load(Modality::NotModal);

    QWindow* handle = window->windowHandle();
    // The handlers get coordinates relative to the label at (780, 2): window point (785, 7)
    // arrives as 5,5 and (800, 20) as 20,18.
    QTest::mouseMove(handle, QPoint(785, 7));
    QTest::mouseClick(handle, Qt::RightButton, {}, QPoint(790, 12));
    QTest::mouseClick(handle, Qt::LeftButton, {}, QPoint(800, 20));
    // The test's clicks move the pointer to the click point first; the right button raises nothing.
    const std::vector<std::string> expected = {"move 5,5", "move 10,10", "move 20,18", "press 20,18",
                                               "release 20,18"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    // Nothing of the label is drawn: the picture below shows through unchanged.
    const QImage withLabel = window->grab(QRect(780, 2, 56, 44)).toImage();
    label->hide();
    const QImage withoutLabel = window->grab(QRect(780, 2, 56, 44)).toImage();
    EXPECT_EQ(withLabel, withoutLabel);
    // Equal grabs alone could both be blank. Pixel (10, 10) of the grab is window point (790, 12),
    // which lies in the picture's green top-right quadrant.
    EXPECT_TRUE(near(QColor(withLabel.pixel(10, 10)), QColor(0, 255, 0)));
}

// Hidden tips are collected as well as visible ones, so the size of the list tells how many
// tooltip windows exist, not how many are showing.
QList<QLabel*> tooltipWindows() {
    QList<QLabel*> tips;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowType() == Qt::ToolTip) {
            if (auto* label = qobject_cast<QLabel*>(w)) tips << label;
        }
    }
    return tips;
}

TEST_F(ControlsTest, OneSharedTooltipShowsCentredUnderTheControl) {
    Window* window = makeWindow(900, 675);
    auto* exitLabel = new TransparentLabel(window, 780, 2, 56, 44);
    auto* other = new TransparentLabel(window, 100, 300, 80, 40);
    int moves = 0;
    // Attaches the tooltip again on each pointer move. Repeated attaching while the pointer is
    // still travelling must not keep the tip from appearing.
    exitLabel->setPointerMovedHandler([&](int, int) {
        ++moves;
        attachTooltip(exitLabel->nativeHandle(), "退出", TooltipStyle::Plain, true);
    });
    attachTooltip(other->nativeHandle(), "其他", TooltipStyle::Plain, true);
    window->load(Modality::NotModal);

    QWindow* handle = window->windowHandle();
    for (int i = 0; i < 6; ++i) {
        QTest::mouseMove(handle, QPoint(790 + i, 20));
        testsupport::processEventsFor(30);
    }
    // Only a lower bound is needed: two moves are enough to show that the tooltip was attached
    // more than once before it appeared.
    EXPECT_GE(moves, 2);
    testsupport::processEventsFor(500);

    const QList<QLabel*> tips = tooltipWindows();
    ASSERT_EQ(tips.size(), 1) << "one tooltip window for the whole program";
    QLabel* tip = tips.front();
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QString::fromUtf8("退出"));
    const QRect labelOnScreen(exitLabel->mapToGlobal(QPoint(0, 0)), exitLabel->size());
    // One pixel of slack allows for integer rounding when one width is odd and the other even.
    EXPECT_LE(std::abs(tip->geometry().center().x() - labelOnScreen.center().x()), 1);
    EXPECT_GE(tip->geometry().top(), labelOnScreen.bottom());
    EXPECT_LE(tip->geometry().top(), labelOnScreen.bottom() + 8);

    // Attaching again with the same text changes nothing; another text updates the one tip.
    const QRect before = tip->geometry();
    for (int i = 0; i < 5; ++i) attachTooltip(exitLabel->nativeHandle(), "退出", TooltipStyle::Plain, true);
    EXPECT_EQ(tooltipWindows().size(), 1);
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->geometry(), before);
    // The handler would attach the old text again on any further move over this label, so it is
    // removed before the new text is set.
    exitLabel->setPointerMovedHandler({});
    attachTooltip(exitLabel->nativeHandle(), "关闭窗口", TooltipStyle::Plain, true);
    // No events are processed in between, so the visible tip has to take the new text during the
    // call itself.
    EXPECT_EQ(tip->text(), QString::fromUtf8("关闭窗口"));

    // Moving to the other control hides the tip and shows that control's text after the delay.
    QTest::mouseMove(handle, QPoint(140, 320));
    // The two waits bracket the delay: the tip must be gone after about 100 ms and back after
    // about 500 ms more.
    testsupport::processEventsFor(100);
    EXPECT_FALSE(tip->isVisible());
    testsupport::processEventsFor(500);
    ASSERT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->text(), QString::fromUtf8("其他"));

    // Pressing hides it.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(140, 320));
    EXPECT_FALSE(tip->isVisible());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(140, 320));
}

TEST_F(ControlsTest, EditBoxRaisesChangedExactlyOncePerSet) {
    Window* window = makeWindow();
    auto* box = new EditBox(window, 10, 10, 200, 24);
    int changes = 0;
    std::string seen;
    box->setTextChangedHandler([&] {
        ++changes;
        // Reading the text from inside the handler records what the box held at the moment the
        // event was raised.
        seen = box->text();
    });
    window->load(Modality::NotModal);

    struct Step {
        const char* text;
        int changesAfter;
    };
    // Setting the same text twice counts twice, and so does clearing an empty box: the event
    // follows the call, not a difference in content.
    constexpr Step steps[] = {{"/tmp/照片.jpg", 1}, {"/tmp/照片.jpg", 2}, {"", 3}, {"", 4}, {"b.bmp", 5}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        box->setText(s.text);
        EXPECT_EQ(changes, s.changesAfter);
        EXPECT_EQ(seen, s.text) << "the text is stored before the event is raised";
    }
    testsupport::processEventsFor(10);
    EXPECT_EQ(changes, 5) << "no late second event from the event loop";

    // The user's own typing raises the event once per edit.
    box->setText("");
    // Clearing the box has just raised an event of its own, so the counter is reset after it, not
    // before.
    changes = 0;
    // The keys are sent to the widget inside the edit box, since that is the one that takes the
    // typing.
    QTest::keyClicks(box->findChild<QWidget*>(), "ab");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(box->text(), "ab");

    box->hide();
    box->setText("hidden");
    EXPECT_EQ(changes, 3) << "a hidden box raises the event as well";
}

// Acts on the message box once it is the active modal widget.
void whenMessageBoxShows(std::function<void(QMessageBox*)> action) {
    auto* poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        // The timer is stopped before the action runs, so events handled during the action cannot
        // start it a second time. It is released with deleteLater because this code is running
        // inside its own signal.
        poll->stop();
        poll->deleteLater();
        action(box);
    });
    poll->start();
}

TEST(MessageBox, ReturnsZeroOnlyForOk) {
    enum class Act { Ok, Cancel, Escape, Close };
    struct Case {
        int style;
        Act act;
        bool zero;
        QMessageBox::Icon icon;
        int buttons;
    };
    // Each row combines a button set and an icon in one style number. With a lone OK button,
    // Escape and closing the window must still give a non-zero result, so dismissing the box is
    // never taken for agreement.
    const Case cases[] = {
        {kMessageBoxOk, Act::Ok, true, QMessageBox::NoIcon, 1},
        {kMessageBoxOk | kMessageBoxIconStop, Act::Ok, true, QMessageBox::Critical, 1},
        {kMessageBoxOk | kMessageBoxIconStop, Act::Escape, false, QMessageBox::Critical, 1},
        {kMessageBoxOkCancel | kMessageBoxIconQuestion, Act::Ok, true, QMessageBox::Question, 2},
        {kMessageBoxOkCancel | kMessageBoxIconQuestion, Act::Cancel, false, QMessageBox::Question, 2},
        {kMessageBoxOkCancel | kMessageBoxIconQuestion, Act::Escape, false, QMessageBox::Question, 2},
        {kMessageBoxOkCancel | 48, Act::Close, false, QMessageBox::Warning, 2},
        {kMessageBoxOk | 64, Act::Close, false, QMessageBox::Information, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + std::to_string(c.style) + " action " +
                     std::to_string(static_cast<int>(c.act)));
        bool acted = false;
        whenMessageBoxShows([&](QMessageBox* box) {
            acted = true;
            EXPECT_EQ(box->windowTitle(), QString::fromUtf8("提示"));
            // The message is passed with \r\n line ends and must appear with plain \n, so the two
            // breaks in a row show as one blank line.
            EXPECT_EQ(box->text(), QString::fromUtf8("真的吗？\n\n是的"));
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->buttons().size(), c.buttons);
            EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
            switch (c.act) {
                case Act::Ok:
                    box->button(QMessageBox::Ok)->click();
                    break;
                case Act::Cancel:
                    box->button(QMessageBox::Cancel)->click();
                    break;
                case Act::Escape:
                    QTest::keyClick(box, Qt::Key_Escape);
                    break;
                case Act::Close:
                    box->close();
                    break;
            }
        });
        const int result = messageBox("真的吗？\r\n\r\n是的", c.style, "提示");
        // The checks on the box sit inside the callback. Without this flag they would be skipped
        // silently if no box ever appeared.
        EXPECT_TRUE(acted);
        EXPECT_EQ(result == 0, c.zero) << "result " << result;
    }
}

}  // namespace
