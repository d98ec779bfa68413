// SPDX-License-Identifier: GPL-3.0-or-later
// "认识动物": the picture cards of data/ktrws/animals.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_rsdw) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
