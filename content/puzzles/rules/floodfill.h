// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Filling a colouring page by touch. The line art decides where paint may go: a region is every
// pixel reachable from the touch without crossing a line, where gaps in a line up to 2*gap pixels
// wide count as closed (a small slip in a drawing must not flood the whole page).
#include <QColor>
#include <QImage>
#include <QPoint>
#include <algorithm>

namespace zlkfs::fill {

// A mask of the line pixels of `art` (opaque enough and dark enough), Format_Grayscale8, 255 = line.
QImage lineMask(const QImage& art);

// The region to paint from `seed`: Format_Grayscale8, 255 = paint. A null image when the seed lies
// on a line or in a sliver narrower than the closed gaps. Pixels right up to the lines are included,
// so no unpainted rim is left.
QImage region(const QImage& lines, QPoint seed, int gap = 1);

// The gap to close for line art drawn `pixels` wide: the outlines are drawn with small openings of up
// to about a unit of their 72-unit box, which must not let paint out.
inline int gapFor(int pixels) { return std::max(1, pixels / 60); }

// Paints `colour` into `target` (same size as the region) wherever the region is set.
void paint(QImage& target, const QImage& region, const QColor& colour);

}  // namespace zlkfs::fill
