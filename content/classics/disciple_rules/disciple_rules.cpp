// SPDX-License-Identifier: GPL-3.0-or-later
// 弟子规: the whole text with pinyin in its chapters, read aloud with the lit line; the opening and the
// first chapter explained line by line.
#include <kit/kit.h>

#include "activity_info.h"
#include "classic.h"
#include "classic_page.h"

KALINDO_ENTRY(jdsds_dzg) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        const auto text = jdsds::loadClassic(jdsds::Classic::Dizigui, &error);
        if (!text) return a.fail(error);
        a.setPage(new jdsds::ClassicPage(a, *text, 4, true));
        a.instruct({kit::zh("我们来读弟子规。点一点句子，听一听；也可以按“跟我读”，一句一句跟着念。",
                            "wǒ men lái dú dì zǐ guī diǎn yi diǎn jù zi tīng yi tīng yě kě yǐ àn gēn wǒ dú "
                            "yí jù yí jù gēn zhe niàn")});
    });
}
