// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The colours every picture of the program shares, so that the menu, the subject windows and the
// settings window look like one family: bright, saturated, never muddy.
namespace gen {

namespace palette {
inline const QColor skyTop{64, 164, 240};
inline const QColor skyBottom{178, 228, 255};
inline const QColor sun{255, 214, 64};
inline const QColor sunRim{255, 160, 40};
inline const QColor cloud{255, 255, 255};
inline const QColor grassLight{140, 214, 92};
inline const QColor grass{88, 180, 66};
inline const QColor grassDark{52, 134, 54};
inline const QColor earth{176, 118, 70};
inline const QColor wood{196, 130, 72};
inline const QColor woodDark{128, 78, 40};
inline const QColor ink{60, 40, 30};
inline const QColor white{255, 255, 255};
inline const QColor cream{255, 248, 228};

// One colour per subject, in the order of the menu: objects, Chinese, maths, English, classics,
// puzzles, fun.
inline const QColor objects{255, 120, 60};
inline const QColor chinese{236, 72, 96};
inline const QColor math{52, 150, 236};
inline const QColor english{150, 96, 226};
inline const QColor classics{232, 160, 24};
inline const QColor puzzles{40, 176, 120};
inline const QColor fun{240, 96, 186};

// The small utility items along the bottom edge.
inline const QColor web{30, 170, 210};
inline const QColor settings{120, 132, 150};
inline const QColor help{250, 150, 30};

// The seven colours of a rainbow, outside in.
inline const QColor rainbow[7] = {{236, 64, 64},  {250, 146, 40}, {252, 216, 48}, {96, 196, 72},
                                  {48, 156, 236}, {84, 96, 210},  {168, 88, 210}};
}  // namespace palette

// Linear blend: t = 0 gives a, t = 1 gives b (alpha blended too).
QColor mix(const QColor& a, const QColor& b, double t);

// Moves a colour towards white (amount > 0) or black (amount < 0) by |amount| in 0..1.
QColor shade(const QColor& c, double amount);

// The same colour with another alpha (0..255).
QColor withAlpha(const QColor& c, int alpha);

}  // namespace gen
