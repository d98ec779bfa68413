// SPDX-License-Identifier: GPL-3.0-or-later
// "幼儿谜语": seventy-seven riddles for small children, answered by picking one of three pictures.
#include <kit/activity.h>
#include <kit/entry.h>

#include "riddles.h"

static const kit::ActivityInfo kInfo{"ylzhs_yemy", "幼儿谜语", "yòu ér mí yǔ"};

KALINDO_ENTRY(ylzhs_yemy) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { ylzhs::runRiddles(a, QStringLiteral("ylzhs/riddles.json")); });
}
