// SPDX-License-Identifier: GPL-3.0-or-later
// "英文儿歌": twelve English nursery songs, the words lit on their notes.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "song_page.h"

KALINDO_ENTRY(ylzhs_yweg) {
    kit::runActivity(
        kInfo, [](kit::Activity& a) { ylzhs::runSongs(a, QString::fromUtf8(activity::kDataFiles[0])); });
}
