// SPDX-License-Identifier: GPL-3.0-or-later
// "成语故事": the stories behind twelve idioms, 守株待兔 to 盲人摸象, as picture books read aloud.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "book_page.h"

KALINDO_ENTRY(ylzhs_cygs) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        ylzhs::runStories(
            a, QString::fromUtf8(activity::kDataFiles[0]),
            kit::zh(QStringLiteral("每个成语里都藏着一个故事。选一个，我们一起来听吧！"),
                    QStringLiteral(
                        "měi gè chéng yǔ lǐ dōu cáng zhe yī gè gù shi xuǎn yī gè wǒ men yī qǐ lái tīng ba")));
    });
}
