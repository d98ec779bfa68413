// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's drawings and its Canvas: what they put on the page and where the touches go.
#include <gtest/gtest.h>
#include <QImage>
#include <QTest>
#include <vector>

#include "kit/art.h"
#include "kit/canvas.h"

namespace {

QImage blank(int side = 100) {
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

template <class Draw>
QImage drawn(Draw draw, int side = 100) {
    QImage image = blank(side);
    QPainter p(&image);
    draw(p, QRectF(0, 0, side, side));
    return image;
}

bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 &&
           std::abs(a.blue() - b.blue()) < 12;
}

TEST(Art, StarAndPolygonStartPointUpAtTheirRadius) {
    const QPainterPath star = kit::art::star(QPointF(50, 50), 40, 16);
    ASSERT_EQ(star.elementCount(), 11);  // ten corners and the closing line
    EXPECT_NEAR(star.elementAt(0).x, 50, 1e-9);
    EXPECT_NEAR(star.elementAt(0).y, 10, 1e-9);
    EXPECT_NEAR(QLineF(QPointF(50, 50), star.elementAt(1)).length(), 16, 1e-9);
    // Without an inner radius the notches sit a little under half way in.
    const QPainterPath plain = kit::art::star(QPointF(0, 0), 100);
    EXPECT_NEAR(QLineF(QPointF(0, 0), plain.elementAt(1)).length(), 48, 1e-9);

    const QPainterPath triangle = kit::art::regularPolygon(QPointF(50, 50), 30, 3);
    ASSERT_EQ(triangle.elementCount(), 4);
    EXPECT_NEAR(triangle.elementAt(0).y, 20, 1e-9);
    // The other two corners lie below the centre, mirrored about it.
    EXPECT_NEAR(triangle.elementAt(1).x - 50, 50 - triangle.elementAt(2).x, 1e-9);
    EXPECT_GT(triangle.elementAt(1).y, 50);
    const QPainterPath square = kit::art::regularPolygon(QPointF(0, 0), 10, 4, 0);
    EXPECT_NEAR(square.elementAt(0).x, 10, 1e-9);
    EXPECT_NEAR(square.elementAt(0).y, 0, 1e-9);
}

TEST(Art, ArrowPointsItsWayAndTakesAModulesProportions) {
    const QColor fill(0xFF, 0x70, 0x43), rim(0xE6, 0x51, 0x00);
    for (bool left : {false, true}) {
        const QImage image =
            drawn([&](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, fill, left); });
        // The tip is filled on the side it points to, the other side is not.
        const int tip = left ? 12 : 87, back = left ? 95 : 4;
        EXPECT_TRUE(near(image.pixelColor(tip, 50), fill)) << "left " << left;
        EXPECT_TRUE(near(image.pixelColor(back, 50), Qt::white)) << "left " << left;
    }
    // The barbs reach further out with a smaller `head`, and the outline takes its own colour.
    const auto at = [&](const kit::art::ArrowLook& look, QPoint where) {
        return drawn([&](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, fill, false, look); })
            .pixelColor(where);
    };
    EXPECT_TRUE(near(at({}, QPoint(52, 12)), Qt::white));
    EXPECT_FALSE(near(at({.head = 0.08}, QPoint(52, 12)), Qt::white));
    EXPECT_TRUE(near(at({.rim = 0.06, .outline = rim}, QPoint(51, 16)), rim));
}

TEST(Art, PointerSpeakerAndDot) {
    const QColor fill(0xFF, 0x8A, 0x3D), ink(0x3A, 0x2E, 0x28);
    const QImage right =
        drawn([&](QPainter& p, const QRectF& r) { kit::art::drawPointer(p, r, fill, ink, true); });
    // A triangle 50 wide and 60 tall in the middle: its flat back at the left, the tip at the right.
    EXPECT_TRUE(near(right.pixelColor(35, 50), fill));
    EXPECT_TRUE(near(right.pixelColor(75, 25), Qt::white));
    EXPECT_TRUE(near(right.pixelColor(76, 50), ink));
    EXPECT_TRUE(near(right.pixelColor(85, 50), Qt::white));

    // The kit's speaker has an outlined body; a look without a rim leaves the body's edge at its line.
    const auto speaker = [&](const kit::art::SpeakerLook& look) {
        return drawn([&](QPainter& p, const QRectF& r) { kit::art::drawSpeaker(p, r, ink, look); });
    };
    EXPECT_TRUE(near(speaker({}).pixelColor(11, 50), ink));
    EXPECT_TRUE(near(speaker({.rim = 0}).pixelColor(11, 50), Qt::white));
    EXPECT_TRUE(near(speaker({.rim = 0}).pixelColor(14, 50), ink));
    // The waves are drawn where the look puts them (the outer arc crosses the middle line at x + radius).
    EXPECT_TRUE(near(speaker({}).pixelColor(92, 50), ink));
    EXPECT_TRUE(near(speaker({.waves = {{0.5, 0.28}, {0.5, 0.3}}}).pixelColor(92, 50), Qt::white));

    const QImage dot =
        drawn([&](QPainter& p, const QRectF&) { kit::art::drawDot(p, QPointF(50, 50), 20, fill, ink, 4); });
    EXPECT_TRUE(near(dot.pixelColor(50, 50), fill));
    EXPECT_TRUE(near(dot.pixelColor(50, 31), ink));
    EXPECT_TRUE(near(dot.pixelColor(50, 25), Qt::white));
    const QImage bare =
        drawn([&](QPainter& p, const QRectF&) { kit::art::drawDot(p, QPointF(50, 50), 20, fill); });
    EXPECT_TRUE(near(bare.pixelColor(50, 31), fill));
}

// A page under a canvas, counting the presses that reach it.
class Page : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

void click(QWidget* widget, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, {}, widget->mapTo(window, at));
}

TEST(Canvas, PaintsItsOwnRectangleAndRepaintsWithANewFunction) {
    kit::Canvas canvas([](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::red); });
    canvas.resize(40, 30);
    EXPECT_EQ(canvas.grab().toImage().pixelColor(39, 29), QColor(Qt::red));
    std::vector<QRectF> seen;
    canvas.setPaint([&seen](QPainter& p, const QRectF& r) {
        seen.push_back(r);
        p.fillRect(r, Qt::blue);
    });
    EXPECT_EQ(canvas.grab().toImage().pixelColor(0, 0), QColor(Qt::blue));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), QRectF(0, 0, 40, 30));
    canvas.setPaint({});  // nothing to draw is no fault
    canvas.grab();
}

TEST(Canvas, TouchesGoToItsHandlersOrElseToItsParent) {
    struct Case {
        const char* what;
        bool handler;
        Qt::MouseButton button;
        int handled, toPage;
    };
    const Case cases[] = {
        {"a drawn face leaves the press to the page", false, Qt::LeftButton, 0, 1},
        {"a touchable canvas takes the press", true, Qt::LeftButton, 1, 0},
        {"and keeps a right click from the page", true, Qt::RightButton, 0, 0},
    };
    for (const Case& c : cases) {
        Page page;
        page.resize(200, 200);
        auto* canvas = new kit::Canvas(&page, [](QPainter& p, const QRectF& r) { p.fillRect(r, Qt::green); });
        canvas->setGeometry(50, 50, 100, 100);
        std::vector<QPointF> pressed;
        if (c.handler) canvas->setOnPress([&pressed](QPointF at) { pressed.push_back(at); });
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        click(canvas, QPoint(10, 20), c.button);
        EXPECT_EQ(static_cast<int>(pressed.size()), c.handled) << c.what;
        if (!pressed.empty()) EXPECT_EQ(pressed.front(), QPointF(10, 20)) << c.what;
        EXPECT_EQ(page.presses, c.toPage) << c.what;
    }
}

TEST(Canvas, MovesReportOnlyWhileTheButtonIsDown) {
    Page page;
    page.resize(200, 200);
    auto* canvas = new kit::Canvas({}, &page);
    canvas->setGeometry(0, 0, 200, 200);
    std::vector<QPointF> moved, released;
    canvas->setOnMove([&moved](QPointF at) { moved.push_back(at); });
    canvas->setOnRelease([&released](QPointF at) { released.push_back(at); });
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QWindow* window = page.windowHandle();
    QTest::mouseMove(window, QPoint(30, 30));
    EXPECT_TRUE(moved.empty());
    QTest::mousePress(window, Qt::LeftButton, {}, QPoint(30, 30));
    QTest::mouseMove(window, QPoint(60, 70));
    QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(60, 70));
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.back(), QPointF(60, 70));
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released.front(), QPointF(60, 70));
    EXPECT_EQ(page.presses, 0);
}

}  // namespace
