// SPDX-License-Identifier: GPL-3.0-or-later
// "交通工具": the picture cards of data/ktrws/vehicles.json.
#include <kit/entry.h>

#include "game.h"

static const kit::ActivityInfo kInfo{"ktrws_jtgj", "交通工具", "jiāo tōng gōng jù"};

KALINDO_ENTRY(ktrws_jtgj) { ktrws::runDeck(kInfo, QStringLiteral("ktrws/vehicles.json")); }
