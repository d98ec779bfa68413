// SPDX-License-Identifier: GPL-3.0-or-later
// "经典故事": well-known Chinese stories and myths, 孔融让梨 to 盘古开天地, as picture books read aloud.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "book_page.h"

KALINDO_ENTRY(ylzhs_jdgs) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        ylzhs::runStories(a, QString::fromUtf8(activity::kDataFiles[0]),
                          kit::zh(QStringLiteral("这些故事，爸爸妈妈小时候也听过。选一个，我们一起来听吧！"),
                                  QStringLiteral("zhè xiē gù shi bà ba mā ma xiǎo shí hou yě tīng guo xuǎn "
                                                 "yī gè wǒ men yī qǐ lái tīng ba")));
    });
}
