// SPDX-License-Identifier: GPL-3.0-or-later
// "认识形状": the picture cards of data/ktrws/shapes.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rsxz", "认识形状", "rèn shi xíng zhuàng"};

KALINDO_ENTRY(ktrws_rsxz) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/shapes.json")); }
