// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing letters from our stroke data on the four-line grid: one grid unit is a third of the grid's
// height, the same across and down.
#pragma once
#include <QPainter>
#include <QRectF>

#include "english.h"

namespace yyxxs {

// Draws `form` with its left edge at `left` in a four-line grid filling `grid`. Strokes before
// `stroke` are drawn whole, stroke `stroke` up to `fraction` (0–1), later ones not at all.
void drawLetter(QPainter& p, const QRectF& grid, qreal left, const LetterForm& form, const QColor& colour,
                int stroke = 1000, qreal fraction = 1.0, qreal penUnits = 0.13);
// Both forms of a letter side by side on one grid, "A a": where each begins, and their width.
struct LetterPair {
    qreal upperLeft, lowerLeft, width;
};
LetterPair layoutPair(const Letter& l, const QRectF& grid);

// A point of the form in widget coordinates, and back.
QPointF toWidget(const QRectF& grid, qreal left, QPointF unitPoint);
QPointF toUnits(const QRectF& grid, qreal left, QPointF widgetPoint);

}  // namespace yyxxs
