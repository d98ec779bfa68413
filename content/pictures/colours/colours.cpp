// SPDX-License-Identifier: GPL-3.0-or-later
// "认识颜色": the picture cards of data/ktrws/colours.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rsys", "认识颜色", "rèn shi yán sè"};

KALINDO_ENTRY(ktrws_rsys) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/colours.json")); }
