// SPDX-License-Identifier: GPL-3.0-or-later
// "认识人物": the picture cards of data/ktrws/people.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_rsrw) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
