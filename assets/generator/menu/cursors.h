// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <vector>

// The two animated pointers of the main menu: the default one over bare background and the glow
// one over anything that can be clicked.
namespace menu {

struct CursorArt {
    std::vector<QImage> frames;  // 32x32 each
    QPoint hotSpot;
    int jiffies;  // time per frame, in sixtieths of a second
};

// "七彩": an arrow whose colours run through the rainbow.
CursorArt rainbowArrow();

// "发光": a pointing hand in a pulsing golden glow.
CursorArt glowingHand();

}  // namespace menu
