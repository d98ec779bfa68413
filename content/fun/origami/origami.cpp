// SPDX-License-Identifier: GPL-3.0-or-later
// "儿童折纸": twelve paper models folded step by step, each fold shown, animated and spoken.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "origami_page.h"

KALINDO_ENTRY(ylzhs_etzz) {
    kit::runActivity(
        kInfo, [](kit::Activity& a) { ylzhs::runFolding(a, QString::fromUtf8(activity::kDataFiles[0])); });
}
