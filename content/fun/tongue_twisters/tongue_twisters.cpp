// SPDX-License-Identifier: GPL-3.0-or-later
// "学绕口令": tongue twisters read slowly, normally and fast, the tricky sounds coloured.
#include <kit/activity.h>
#include <kit/entry.h>

#include "twisters.h"

static const kit::ActivityInfo kInfo{"ylzhs_xrkl", "学绕口令", "xué rào kǒu lìng"};

KALINDO_ENTRY(ylzhs_xrkl) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { ylzhs::runTwisters(a, QStringLiteral("ylzhs/twisters.json")); });
}
