// SPDX-License-Identifier: GPL-3.0-or-later
// "认识动物": the picture cards of data/ktrws/animals.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rsdw", "认识动物", "rèn shi dòng wù"};

KALINDO_ENTRY(ktrws_rsdw) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/animals.json")); }
