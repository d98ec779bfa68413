// SPDX-License-Identifier: GPL-3.0-or-later
// "认识水果": the picture cards of data/ktrws/fruit.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_rssg) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
