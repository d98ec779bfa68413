// SPDX-License-Identifier: GPL-3.0-or-later
// The stroke checker against real characters from the converted stroke data: a table of drawn
// strokes (right, wobbly but right, reversed, another stroke, far off, wrong shape, scribble, a tap)
// and the verdict each must get; then the same judgement through the view's screen coordinates.
#include <gtest/gtest.h>
#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

#include "stroke_check.h"
#include "stroke_view.h"
#include "strokes.h"

namespace {

using yw::Polyline;
using yw::Verdict;

const yw::StrokeBook& book() {
    static const yw::StrokeBook b = [] {
        QString error;
        auto loaded = yw::StrokeBook::load(&error);
        if (!loaded) ADD_FAILURE() << error.toStdString();
        return loaded ? *loaded : yw::StrokeBook();
    }();
    return b;
}

yw::Character character(const char* hanzi) {
    auto c = book().character(QString::fromUtf8(hanzi));
    if (!c) ADD_FAILURE() << "no stroke data for " << hanzi;
    return c ? *c : yw::Character();
}

// How a test draws: from the character's own medians, changed the way a child's hand changes them.
enum class Draw { Median, Wobbly, Reversed, Shifted, Chord, Zigzag, Tap };

Polyline draw(const yw::Character& c, int stroke, Draw how) {
    const Polyline& m = c.medians[size_t(stroke)];
    Polyline out;
    switch (how) {
        case Draw::Median:
            return m;
        case Draw::Wobbly: {
            // Many small steps, a slow sway (one and a half times over the stroke, up to 20 units
            // wide), a quick jitter of ±3 units on top, and a little overshoot at the end.
            const Polyline fine = yw::resample(m, 60);
            const double sway = std::min(20.0, 0.1 * yw::polylineLength(m));
            for (size_t i = 0; i < fine.size(); ++i) {
                const double t = 2 * M_PI * 1.5 * double(i) / double(fine.size());
                out.push_back(fine[i] + QPointF(sway * std::sin(t) + 3 * std::sin(i * 2.1),
                                                sway * std::cos(t) + 3 * std::cos(i * 1.9)));
            }
            const QPointF last = fine.back() - fine[fine.size() - 2];
            out.push_back(fine.back() + last * 2);
            return out;
        }
        case Draw::Reversed:
            return Polyline(m.rbegin(), m.rend());
        case Draw::Shifted:
            for (const QPointF& p : m) out.push_back(p + QPointF(0, -380));
            return out;
        case Draw::Chord:
            return {m.front(), m.back()};
        case Draw::Zigzag:
            for (int i = 0; i < 14; ++i) out.emplace_back(150 + 50 * i, i % 2 ? 700 : 150);
            return out;
        case Draw::Tap:
            return {m.front(), m.front() + QPointF(3, 2)};
    }
    return out;
}

struct Case {
    const char* hanzi;
    int expected;   // the stroke the character wants next (0-based)
    int drawnFrom;  // whose median the line is made from
    Draw how;
    Verdict verdict;
    const char* what;
};

const Case kCases[] = {
    {"十", 0, 0, Draw::Median, Verdict::Right, "横 along its median"},
    {"十", 0, 0, Draw::Wobbly, Verdict::Right, "横 with a trembling hand"},
    {"十", 0, 0, Draw::Reversed, Verdict::Reversed, "横 drawn right to left"},
    {"十", 0, 1, Draw::Median, Verdict::OtherStroke, "竖 before 横"},
    {"十", 0, 0, Draw::Shifted, Verdict::Misplaced, "横 far below its place"},
    {"十", 0, 0, Draw::Zigzag, Verdict::Scribble, "a zigzag over the box"},
    {"十", 0, 0, Draw::Tap, Verdict::TooShort, "a tap"},
    {"人", 1, 1, Draw::Wobbly, Verdict::Right, "捺 with a trembling hand"},
    {"人", 0, 0, Draw::Reversed, Verdict::Reversed, "撇 drawn upwards"},
    {"人", 0, 1, Draw::Median, Verdict::OtherStroke, "捺 before 撇"},
    {"口", 1, 1, Draw::Median, Verdict::Right, "横折 along its median"},
    {"口", 1, 1, Draw::Chord, Verdict::WrongShape, "横折 cut short as one straight slant"},
    {"口", 1, 2, Draw::Median, Verdict::OtherStroke, "the bottom 横 before 横折"},
    {"我", 4, 4, Draw::Wobbly, Verdict::Right, "斜钩 with a trembling hand"},
    {"我", 4, 4, Draw::Reversed, Verdict::Reversed, "斜钩 drawn from its hook up"},
    {"我", 4, 6, Draw::Median, Verdict::OtherStroke, "the last 点 before 斜钩"},
    {"我", 4, 4, Draw::Zigzag, Verdict::Scribble, "a scrawl for 斜钩"},
    {"六", 0, 0, Draw::Wobbly, Verdict::Right, "a short 点 with a trembling hand"},
    {"二", 1, 0, Draw::Median, Verdict::OtherStroke, "the short top 横 again for the long one"},
};

TEST(StrokeCheck, VerdictsForDrawnStrokes) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.hanzi) + ": " + c.what);
        const yw::Character ch = character(c.hanzi);
        ASSERT_GT(ch.strokeCount(), std::max(c.expected, c.drawnFrom));
        const yw::Judgement j = yw::judgeStroke(draw(ch, c.drawnFrom, c.how), ch, c.expected);
        EXPECT_EQ(int(j.verdict), int(c.verdict)) << "mean distance " << j.distance;
        if (c.verdict == Verdict::OtherStroke) {
            EXPECT_EQ(j.stroke, c.drawnFrom);
        }
    }
}

TEST(StrokeCheck, EveryStrokeOfSomeCharactersIsRightAlongItsMedianAndNotAnother) {
    // Each stroke, drawn well, is accepted in its turn — and the checker never takes a well-drawn
    // stroke for the one expected when a different one is due, except where two strokes coincide.
    for (const char* hanzi : {"木", "我", "马", "九", "女", "心", "说", "乃"}) {
        const yw::Character ch = character(hanzi);
        for (int k = 0; k < ch.strokeCount(); ++k) {
            SCOPED_TRACE(std::string(hanzi) + " stroke " + std::to_string(k + 1));
            EXPECT_EQ(int(yw::judgeStroke(draw(ch, k, Draw::Wobbly), ch, k).verdict), int(Verdict::Right));
            if (k + 1 < ch.strokeCount()) {
                EXPECT_NE(int(yw::judgeStroke(draw(ch, k + 1, Draw::Median), ch, k).verdict),
                          int(Verdict::Right));
            }
        }
    }
}

TEST(StrokeCheck, ViewJudgesInScreenCoordinatesWithYTurnedDown) {
    static int argc = 1;
    static char name[] = "test";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    yw::StrokeView view;
    view.resize(400, 400);
    const yw::Character ch = character("人");
    view.setCharacter(ch);
    view.startWriting();
    const QTransform toScreen = yw::boxToWidget(QPointF(2, 2), 396);
    auto onScreen = [&](const Polyline& line) {
        QPolygonF out;
        for (const QPointF& p : line) out << toScreen.map(p);
        return out;
    };
    EXPECT_EQ(int(view.judgeWidgetLine(onScreen(ch.medians[0])).verdict), int(Verdict::Right));
    // The line a view without the y turn would take the 撇 for: the same stroke upside down.
    Polyline mirrored;
    for (const QPointF& p : ch.medians[0]) mirrored.emplace_back(p.x(), 900 - p.y());
    EXPECT_NE(int(view.judgeWidgetLine(onScreen(mirrored)).verdict), int(Verdict::Right));
}

TEST(StrokeData, OutlineParserReadsTheDataSyntaxAndRejectsOther) {
    const QPainterPath p = yw::parseOutline(QStringLiteral("M 10 20 L 30 40 Q 50 60 70 80 C 1 2 3 4 5 6 Z"));
    EXPECT_FALSE(p.isEmpty());
    EXPECT_EQ(p.elementAt(0).x, 10);
    EXPECT_EQ(p.elementAt(1).y, 40);
    EXPECT_TRUE(yw::parseOutline(QStringLiteral("M 10 20 L 30")).isEmpty());
    EXPECT_TRUE(yw::parseOutline(QStringLiteral("M 10 20 A 1 2 3 4 5 6 7")).isEmpty());
    const QJsonObject bad{{"s", QJsonArray{QStringLiteral("M 0 0 L 1 1 Z")}}, {"m", QJsonArray{}}};
    EXPECT_FALSE(yw::parseCharacter(QStringLiteral("x"), bad).has_value());
}

TEST(StrokeData, ResampleSpreadsPointsEvenlyAndPartOfCutsByLength) {
    const Polyline corner{{0, 0}, {100, 0}, {100, 100}};
    const Polyline r = yw::resample(corner, 5);
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[0], QPointF(0, 0));
    EXPECT_EQ(r[2], QPointF(100, 0));
    EXPECT_EQ(r[4], QPointF(100, 100));
    EXPECT_NEAR(yw::polylineLength(yw::partOf(corner, 0.75)), 150, 1e-9);
    EXPECT_EQ(yw::partOf(corner, 0.75).back(), QPointF(100, 50));
}

}  // namespace
