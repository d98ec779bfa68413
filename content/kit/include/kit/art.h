// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small vector drawings for buttons, marks and progress (no pixmaps: they stay crisp at any scale). The
// kit's own header buttons use them, and so should a module: one arrow, one star and one speaker
// across all activities keep the program's look of a piece.
//
//   next->setPainter([](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, style::kInk, true); });
//
// Every draw* function saves and restores the painter and turns antialiasing on for itself.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace kit::art {

// A regular polygon with `sides` corners on a circle of `radius`, the first at `startDegrees` (-90: point
// up; angles grow clockwise on screen, as Qt's y runs down).
QPainterPath regularPolygon(const QPointF& centre, qreal radius, int sides, qreal startDegrees = -90);
// A five-pointed star, point up, around `centre`; `inner` (the radius of the notches) defaults to a
// little under half of `outer`. A path, so a module may fill and stroke it as it likes.
QPainterPath star(const QPointF& centre, qreal outer, qreal inner = 0);
// A filled golden star with a darker rim; `lit` false draws an empty slot.
void drawStar(QPainter& p, const QPointF& centre, qreal outer, bool lit = true);
// The proportions of drawSpeaker's speaker, as fractions of its box's width (heights: of its height).
struct SpeakerLook {
    qreal back = 0.12;  // the body's back edge; the body is 0.4 long, its cone starting at 0.18
    qreal cone = 0.18;  // where the cone's mouth reaches, from the top and bottom edges
    qreal rim = 0.05;   // the body's outline (0: none)
    struct Wave {
        qreal x, radius;  // an arc's centre (on the middle line) and radius
    };
    Wave waves[2] = {{0.5, 0.28}, {0.5, 0.42}};
    qreal waveWidth = 0.07;
};
// A speaker with two sound waves (the "listen again" face), filling `box`.
void drawSpeaker(QPainter& p, const QRectF& box, const QColor& ink, const SpeakerLook& look = {});

// The proportions of drawArrow's arrow, as fractions of its box (the defaults are the kit's own).
struct ArrowLook {
    qreal tail = 0.12;  // where the shaft starts, from the back edge
    qreal head = 0.16;  // where the head's barbs reach, from the top and bottom edges
    qreal rim = 0.06;   // the outline's width, of the box's width
    QColor outline;     // the outline's colour; invalid: the same as the fill
};
// A thick arrow with a shaft, pointing left (back) or right (next), filling `box` with `ink`.
void drawArrow(QPainter& p, const QRectF& box, const QColor& ink, bool left, const ArrowLook& look = {});
// A plain triangle pointing left or right (paging through a list), centred in `box` at 0.6 of its
// shorter side, filled with `fill` and outlined with `outline`.
void drawPointer(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline, bool right);
// The exit cross.
void drawCross(QPainter& p, const QRectF& box, const QColor& ink);
// A circular "again" arrow.
void drawAgain(QPainter& p, const QRectF& box, const QColor& ink);
// One round dot of a row that shows a round's progress (or a colour, or a level): a disc of `radius`
// around `centre`, filled with `fill` and ringed `rimWidth` wide with `rim` (no ring when 0).
void drawDot(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill, const QColor& rim = {},
             qreal rimWidth = 0);

}  // namespace kit::art
