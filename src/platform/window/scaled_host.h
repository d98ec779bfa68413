// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>

class QWidget;

namespace platform {

// On a screen smaller than the scene the toolkit cannot draw below one device pixel per logical pixel,
// so every top-level window of the process (the program's own and the content kit's alike) is shown
// inside a presenter: a window of the scaled size that draws the real window scaled by `factor` and
// hands it every input at the place it would have at its natural size. Popups and tooltips stay
// native. Installed once, before the first window is shown; `factor` must lie in (0, 1).
void installScaledHosting(double factor);

// The window the window system sees in place of `window`: its presenter while it is hosted, else
// `window` itself. For code that asks the window system about a window (exposure, activation, its
// place on the screen).
QWidget* presenterOf(QWidget* window);

// The presenter's size for a window of `natural` size: each side scaled and rounded, never below 1.
QSize scaledSize(QSize natural, double factor);

// A window's shape at the presenter's size. Each edge is scaled and rounded on its own, so
// rectangles that touch at natural size still touch once scaled and the outline leaves no gaps.
QRegion scaledRegion(const QRegion& region, QSizeF scale);

// Where a presenter of `presenter` size stands for a window whose natural frame is `natural`: on the
// same centre (the program centres its windows for their natural size), then moved inside `area`
// (the screen part panels leave free) wherever it fits there.
QPoint presenterPosition(const QRect& natural, QSize presenter, const QRect& area);

}  // namespace platform
