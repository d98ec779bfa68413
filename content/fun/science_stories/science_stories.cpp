// SPDX-License-Identifier: GPL-3.0-or-later
// "百科故事": twelve stories that answer a child's why: the blue sky, rain, seeds, the moon …, as picture
// books read aloud.
#include <kit/activity.h>
#include <kit/entry.h>

#include "activity_info.h"
#include "book_page.h"

KALINDO_ENTRY(ylzhs_bkgs) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        ylzhs::runStories(
            a, QString::fromUtf8(activity::kDataFiles[0]),
            kit::zh(QStringLiteral("为什么天是蓝的？种子怎样长大？选一个故事，我们一起来听吧！"),
                    QStringLiteral("wèi shén me tiān shì lán de zhǒng zi zěn yàng zhǎng dà xuǎn yī gè gù shi "
                                   "wǒ men yī qǐ lái tīng ba")));
    });
}
