// SPDX-License-Identifier: GPL-3.0-or-later
// "幼儿谜语": seventy-seven riddles for small children, answered by picking one of three pictures.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "riddles.h"

KALINDO_ENTRY(ylzhs_yemy) {
    kit::runActivity(
        kInfo, [](kit::Activity& a) { ylzhs::runRiddles(a, QString::fromUtf8(activity::kDataFiles[0])); });
}
