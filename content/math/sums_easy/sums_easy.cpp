// SPDX-License-Identifier: GPL-3.0-or-later
// 初级算数: addition and subtraction within 10, then 20, with pictures, read aloud, on a big number pad.
#include "activity_info.h"
#include "arithpage.h"
#include "levels.h"

KALINDO_ENTRY(sxxxs_cjss) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        std::vector<sxxxs::LevelName> names;
        for (const auto& level : sxxxs::basicLevels()) names.push_back({level.name, level.namePinyin});
        sxxxs::runLevels(a, names, [](kit::Activity& act, int level, std::function<void()> back) {
            return new sxxxs::ArithQuizPage(act, sxxxs::basicLevels(), level, std::move(back));
        });
    });
}
