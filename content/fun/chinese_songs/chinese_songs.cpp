// SPDX-License-Identifier: GPL-3.0-or-later
// "中文儿歌": twelve nursery songs sung in Chinese, the words lit on their notes.
#include <kit/activity.h>
#include <kit/entry.h>

#include "song_page.h"

static const kit::ActivityInfo kInfo{"ylzhs_zweg", "中文儿歌", "zhōng wén ér gē"};

KALINDO_ENTRY(ylzhs_zweg) {
    kit::runActivity(kInfo,
                     [](kit::Activity& a) { ylzhs::runSongs(a, QStringLiteral("ylzhs/songs_zh.json")); });
}
