// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/drawing.h"

#include <QColor>
#include <QImage>
#include <QString>

// The menu items: shaped badges with an icon motif at the left and the title lettered big.
namespace menu {

using MotifFunction = void (*)(QPainter&, QPointF, double);

struct ItemArt {
    const char* name;   // asset name without the state suffix, e.g. "item_math"
    int width, height;  // the picture's size; the item table places the sprite by it
    QColor colour;
    QColor discColour;  // the disc behind the motif
    const char* title;  // UTF-8
    MotifFunction motif;
};

// One item picture: the badge at rest, or lit with a glow rim and sparkles.
QImage drawItem(const ItemArt& art, gen::Lit lit);

// The sound switch: a pill-shaped slide switch with its ON or OFF half lit.
enum class Switch { On, Off };
QImage drawSoundToggle(Switch state);

// The round red lamp, lit or dark.
QImage drawSpeakerLamp(Switch state);

// The plain bars under the captions of the subject windows' buttons.
QImage drawButtonBar(gen::Lit lit);

}  // namespace menu
