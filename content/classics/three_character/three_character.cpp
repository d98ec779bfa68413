// SPDX-License-Identifier: GPL-3.0-or-later
// 三字经: the whole text with pinyin in five sections, read aloud with the lit line; every line explained
// in plain words after it is read, and 填一填, the missing character.
#include <kit/kit.h>

#include "activity_info.h"
#include "classic.h"
#include "gap_page.h"

KALINDO_ENTRY(jdsds_szj) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        jdsds::openClassicWithGap(
            a, jdsds::Classic::Sanzijing,
            {kit::zh("我们来读三字经。点一点句子，听一听；也可以按“跟我读”，一句一句跟着念。",
                     "wǒ men lái dú sān zì jīng diǎn yi diǎn jù zi tīng yi tīng yě kě yǐ àn gēn wǒ dú "
                     "yí jù yí jù gēn zhe niàn")});
    });
}
