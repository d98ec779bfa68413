// SPDX-License-Identifier: GPL-3.0-or-later
// "童话故事": retellings of fairy tales by the brothers Grimm, Andersen and Perrault, as picture books read
// aloud.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "book_page.h"

KALINDO_ENTRY(ylzhs_thgs) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        ylzhs::runStories(
            a, QString::fromUtf8(activity::kDataFiles[0]),
            kit::zh(
                QStringLiteral("从前呀，有一个美丽的童话……选一个故事，我们一起来听吧！"),
                QStringLiteral(
                    "cóng qián ya yǒu yī gè měi lì de tóng huà xuǎn yī gè gù shi wǒ men yī qǐ lái tīng ba")));
    });
}
