// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lays widgets out in a grid of `columns` across `area`, with a gap, each cell as large as fits.
#include <QRect>
#include <QWidget>
#include <vector>

namespace jdsds {

template <typename W>
void layoutGrid(const std::vector<W*>& widgets, const QRect& area, int columns, int gap = 10) {
    const int n = int(widgets.size());
    if (n == 0 || columns <= 0) return;
    const int rows = (n + columns - 1) / columns;
    const int w = (area.width() - (columns - 1) * gap) / columns;
    const int h = (area.height() - (rows - 1) * gap) / rows;
    for (int i = 0; i < n; ++i)
        widgets[i]->setGeometry(area.left() + (i % columns) * (w + gap),
                                area.top() + (i / columns) * (h + gap), w, h);
}

}  // namespace jdsds
