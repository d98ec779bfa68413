// SPDX-License-Identifier: GPL-3.0-or-later
#include "letter_art.h"

#include <QPainterPath>

namespace yyxxs {

LetterPair layoutPair(const Letter& l, const QRectF& grid) {
    const qreal unit = grid.height() / 3, gap = 0.6 * unit;
    const qreal width = (l.upperForm.width + l.lowerForm.width) * unit + gap;
    const qreal left = grid.center().x() - width / 2;
    return {left, left + l.upperForm.width * unit + gap, width};
}

QPointF toWidget(const QRectF& grid, qreal left, QPointF u) {
    const qreal unit = grid.height() / 3;
    return {left + u.x() * unit, grid.top() + u.y() * unit};
}

QPointF toUnits(const QRectF& grid, qreal left, QPointF w) {
    const qreal unit = grid.height() / 3;
    return {(w.x() - left) / unit, (w.y() - grid.top()) / unit};
}

void drawLetter(QPainter& p, const QRectF& grid, qreal left, const LetterForm& form, const QColor& colour,
                int stroke, qreal fraction, qreal penUnits) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, grid.height() / 3 * penUnits, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    for (int s = 0; s < int(form.strokes.size()) && s <= stroke; ++s) {
        const Stroke& points = form.strokes[s];
        QPainterPath path(toWidget(grid, left, points.front()));
        if (points.size() == 1) path.lineTo(toWidget(grid, left, points.front()) + QPointF(0.1, 0));
        for (size_t i = 1; i < points.size(); ++i) path.lineTo(toWidget(grid, left, points[i]));
        if (s == stroke && fraction < 1.0) {
            // Part of the stroke: cut the path at the given share of its length.
            const qreal length = path.length() * std::clamp<qreal>(fraction, 0, 1);
            QPainterPath part(path.pointAtPercent(0));
            const int steps = 60;
            for (int k = 1; k <= steps; ++k) {
                const qreal at = path.percentAtLength(length * k / steps);
                part.lineTo(path.pointAtPercent(at));
            }
            path = part;
        }
        p.drawPath(path);
    }
    p.restore();
}

}  // namespace yyxxs
