// SPDX-License-Identifier: GPL-3.0-or-later
// "寓言故事": Aesop's fables and Chinese fables, retold, as picture books read aloud.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "book_page.h"

KALINDO_ENTRY(ylzhs_yygs) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        ylzhs::runStories(
            a, QString::fromUtf8(activity::kDataFiles[0]),
            kit::zh(
                QStringLiteral("小故事里有大道理。选一个故事，我们一起来听吧！"),
                QStringLiteral("xiǎo gù shi lǐ yǒu dà dào lǐ xuǎn yī gè gù shi wǒ men yī qǐ lái tīng ba")));
    });
}
