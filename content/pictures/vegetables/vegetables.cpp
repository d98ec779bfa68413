// SPDX-License-Identifier: GPL-3.0-or-later
// "认识蔬菜": the picture cards of data/ktrws/vegetables.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_rssc) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
