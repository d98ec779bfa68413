// SPDX-License-Identifier: GPL-3.0-or-later
// 三字经: the whole text with pinyin in five sections, read aloud with the lit line; every line explained
// in plain words after it is read, and 填一填, the missing character.
#include <kit/kit.h>

#include "activity_info.h"
#include "classic.h"
#include "classic_page.h"
#include "gap_page.h"

namespace {

// The reading page, with 填一填 as its extra button; the game comes back to it.
void showReading(kit::Activity& a, std::shared_ptr<const jdsds::Text> text) {
    jdsds::ClassicPage::Extra game{
        "puzzle-piece", "填一填",
        [&a, text] { a.setPage(new jdsds::GapPage(a, *text, [&a, text] { showReading(a, text); })); }};
    a.setPage(new jdsds::ClassicPage(a, *text, 4, true, game));
    a.setBackAction(nullptr);
}

}  // namespace

KALINDO_ENTRY(jdsds_szj) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        const auto text = jdsds::loadClassic(jdsds::Classic::Sanzijing, &error);
        if (!text) return a.fail(error);
        showReading(a, std::make_shared<const jdsds::Text>(*text));
        a.instruct({kit::zh("我们来读三字经。点一点句子，听一听；也可以按“跟我读”，一句一句跟着念。",
                            "wǒ men lái dú sān zì jīng diǎn yi diǎn jù zi tīng yi tīng yě kě yǐ àn gēn wǒ dú "
                            "yí jù yí jù gēn zhe niàn")});
    });
}
