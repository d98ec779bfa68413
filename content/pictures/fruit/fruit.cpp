// SPDX-License-Identifier: GPL-3.0-or-later
// "认识水果": the picture cards of data/ktrws/fruit.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rssg", "认识水果", "rèn shi shuǐ guǒ"};

KALINDO_ENTRY(ktrws_rssg) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/fruit.json")); }
