// SPDX-License-Identifier: GPL-3.0-or-later
// "认识蔬菜": the picture cards of data/ktrws/vegetables.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rssc", "认识蔬菜", "rèn shi shū cài"};

KALINDO_ENTRY(ktrws_rssc) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/vegetables.json")); }
