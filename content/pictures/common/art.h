// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faces of the cards: Noto pictures, the shapes we draw ourselves, and paint splashes.
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include "deck.h"

namespace ktrws {

// The shapes we draw: flat ones filled with `fill`, solid ones shaded as if lit from the upper left.
QStringList shapeNames();
bool drawShape(QPainter& p, const QRectF& box, const QString& name, const QColor& fill);
// Pictures we draw ourselves for cards the Noto set lacks ("pumpkin").
QStringList drawingNames();
bool drawDrawing(QPainter& p, const QRectF& box, const QString& name);
// A round splash of paint.
void drawPaint(QPainter& p, const QRectF& box, const QColor& colour);
// A paint pot seen from the front, filled with `colour`.
void drawPaintPot(QPainter& p, const QRectF& box, const QColor& colour);
// The card's face (picture, shape or paint), centred in `box`; `index` picks the shape's colour.
void drawCardFace(QPainter& p, const QRectF& box, const Card& card, int index);

}  // namespace ktrws
