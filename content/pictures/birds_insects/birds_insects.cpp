// SPDX-License-Identifier: GPL-3.0-or-later
// "认识鸟虫": the picture cards of data/ktrws/birds_insects.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_rsnc) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
