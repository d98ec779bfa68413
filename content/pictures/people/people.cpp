// SPDX-License-Identifier: GPL-3.0-or-later
// "认识人物": the picture cards of data/ktrws/people.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rsrw", "认识人物", "rèn shi rén wù"};

KALINDO_ENTRY(ktrws_rsrw) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/people.json")); }
