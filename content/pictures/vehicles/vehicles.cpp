// SPDX-License-Identifier: GPL-3.0-or-later
// "交通工具": the picture cards of data/ktrws/vehicles.json.
#include <kit/entry.h>

#include "activity_info.h"
#include "game.h"

KALINDO_ENTRY(ktrws_jtgj) { ktrws::runDeck(kInfo, QString::fromUtf8(activity::kDataFiles[0])); }
