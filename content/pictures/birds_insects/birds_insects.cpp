// SPDX-License-Identifier: GPL-3.0-or-later
// "认识鸟虫": the picture cards of data/ktrws/birds_insects.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_rsnc", "认识鸟虫", "rèn shi niǎo chóng"};

KALINDO_ENTRY(ktrws_rsnc) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/birds_insects.json")); }
