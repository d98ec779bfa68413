// SPDX-License-Identifier: GPL-3.0-or-later
#include "jigsaw.h"

#include <algorithm>

#include <QLineF>

namespace zlkfs::jigsaw {

Cut makeCut(int cols, int rows, std::mt19937& rng) {
    Cut cut;
    cut.cols = cols;
    cut.rows = rows;
    std::bernoulli_distribution coin(0.5);
    for (int i = 0; i < (rows - 1) * cols; ++i) cut.horizontal.push_back(coin(rng) ? 1 : -1);
    for (int i = 0; i < rows * (cols - 1); ++i) cut.vertical.push_back(coin(rng) ? 1 : -1);
    return cut;
}

namespace {

// The edge from `from` to `to` with a knob bulging towards `bulge` (a unit vector, or zero for a
// straight edge). Both pieces of an edge use this same curve, one walking it backwards, so they fit.
QPainterPath edge(QPointF from, QPointF to, QPointF bulge, double knobScale) {
    QPainterPath path(from);
    if (bulge.isNull()) {
        path.lineTo(to);
        return path;
    }
    const QPointF along = to - from;
    const double len = QLineF(from, to).length();
    const QPointF out = bulge * (knobScale > 0 ? knobScale : len);
    auto pt = [&](double a, double b) { return from + along * a + out * b; };
    path.lineTo(pt(0.36, 0.0));
    path.cubicTo(pt(0.42, 0.0), pt(0.44, 0.05), pt(0.40, 0.10));
    path.cubicTo(pt(0.33, 0.20), pt(0.40, 0.26), pt(0.50, 0.26));
    path.cubicTo(pt(0.60, 0.26), pt(0.67, 0.20), pt(0.60, 0.10));
    path.cubicTo(pt(0.56, 0.05), pt(0.58, 0.0), pt(0.64, 0.0));
    path.lineTo(to);
    return path;
}

}  // namespace

QPainterPath piecePath(const Cut& cut, int col, int row, QSizeF cell) {
    const double w = cell.width(), h = cell.height();
    const double knob = std::min(w, h);  // the knob's size follows the shorter side
    const QPointF tl(col * w, row * h), tr((col + 1) * w, row * h), br((col + 1) * w, (row + 1) * h),
        bl(col * w, (row + 1) * h);
    auto hsign = [&](int r, int c) { return cut.horizontal[static_cast<size_t>(r * cut.cols + c)]; };
    auto vsign = [&](int r, int c) { return cut.vertical[static_cast<size_t>(r * (cut.cols - 1) + c)]; };
    // Each edge is built in its canonical direction (left to right, top to bottom).
    const QPainterPath top =
        row > 0 ? edge(tl, tr, QPointF(0, hsign(row - 1, col)), knob) : edge(tl, tr, {}, 0);
    const QPainterPath bottom =
        row < cut.rows - 1 ? edge(bl, br, QPointF(0, hsign(row, col)), knob) : edge(bl, br, {}, 0);
    const QPainterPath left =
        col > 0 ? edge(tl, bl, QPointF(vsign(row, col - 1), 0), knob) : edge(tl, bl, {}, 0);
    const QPainterPath right =
        col < cut.cols - 1 ? edge(tr, br, QPointF(vsign(row, col), 0), knob) : edge(tr, br, {}, 0);
    QPainterPath path = top;
    path.connectPath(right);
    path.connectPath(bottom.toReversed());
    path.connectPath(left.toReversed());
    path.closeSubpath();
    return path;
}

Tray trayLayout(const QRectF& area, QSizeF footprint, int count) {
    Tray tray;
    if (count <= 0 || footprint.isEmpty() || area.isEmpty()) return tray;
    // Try every number of columns and keep the one that lets the pieces stay biggest.
    const double gap = 6;
    int bestCols = 1;
    double best = 0;
    for (int cols = 1; cols <= count; ++cols) {
        const int rows = (count + cols - 1) / cols;
        const double s = std::min({1.0, (area.width() - gap * (cols - 1)) / (cols * footprint.width()),
                                   (area.height() - gap * (rows - 1)) / (rows * footprint.height())});
        if (s > best) {
            best = s;
            bestCols = cols;
        }
    }
    if (best <= 0) return tray;
    tray.scale = best;
    const QSizeF size = footprint * best;
    const int rows = (count + bestCols - 1) / bestCols;
    // Centred in the area, so the tray looks laid out rather than pushed into a corner.
    const QPointF origin = area.center() - QPointF((bestCols * size.width() + gap * (bestCols - 1)) / 2,
                                                   (rows * size.height() + gap * (rows - 1)) / 2);
    for (int i = 0; i < count; ++i)
        tray.places.push_back(QRectF(
            origin + QPointF((i % bestCols) * (size.width() + gap), (i / bestCols) * (size.height() + gap)),
            size));
    return tray;
}

}  // namespace zlkfs::jigsaw
