// SPDX-License-Identifier: GPL-3.0-or-later
// "英文儿歌": twelve English nursery songs, the words lit on their notes.
#include <kit/activity.h>
#include <kit/entry.h>

#include "song_page.h"

static const kit::ActivityInfo kInfo{"ylzhs_yweg", "英文儿歌", "yīng wén ér gē"};

KALINDO_ENTRY(ylzhs_yweg) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { ylzhs::runSongs(a, QStringLiteral("ylzhs/songs_en.json")); });
}
