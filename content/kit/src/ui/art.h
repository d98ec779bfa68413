// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small vector drawings the kit's own widgets share (no pixmaps: they stay crisp at any scale).
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

namespace kit::art {

// A five-pointed star, point up, with rounded joins when stroked.
QPainterPath star(const QPointF& centre, qreal outer, qreal inner = 0);
// A filled golden star with a darker rim; `lit` false draws an empty slot.
void drawStar(QPainter& p, const QPointF& centre, qreal outer, bool lit = true);
// A speaker with sound waves (the "listen again" face).
void drawSpeaker(QPainter& p, const QRectF& box, const QColor& ink);
// A thick arrow pointing left (back) or right (next).
void drawArrow(QPainter& p, const QRectF& box, const QColor& ink, bool left);
// The exit cross.
void drawCross(QPainter& p, const QRectF& box, const QColor& ink);
// A circular "again" arrow.
void drawAgain(QPainter& p, const QRectF& box, const QColor& ink);

}  // namespace kit::art
