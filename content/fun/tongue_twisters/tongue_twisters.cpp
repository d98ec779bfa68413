// SPDX-License-Identifier: GPL-3.0-or-later
// "学绕口令": tongue twisters read slowly, normally and fast, the tricky sounds coloured.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "twisters.h"

KALINDO_ENTRY(ylzhs_xrkl) {
    kit::runActivity(
        kInfo, [](kit::Activity& a) { ylzhs::runTwisters(a, QString::fromUtf8(activity::kDataFiles[0])); });
}
