// SPDX-License-Identifier: GPL-3.0-or-later
// "儿童折纸": twelve paper models folded step by step, each fold shown, animated and spoken.
#include <kit/activity.h>
#include <kit/entry.h>

#include "origami_page.h"

static const kit::ActivityInfo kInfo{"ylzhs_etzz", "儿童折纸", "ér tóng zhé zhǐ"};

KALINDO_ENTRY(ylzhs_etzz) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { ylzhs::runFolding(a, QStringLiteral("ylzhs/origami.json")); });
}
