// SPDX-License-Identifier: GPL-3.0-or-later
// 高级算数: within 100 with and without carrying and borrowing, worked as column arithmetic place by
// place; multiplication and division from the nine-nine table.
#include "activity_info.h"
#include "arithpage.h"
#include "levels.h"

KALINDO_ENTRY(sxxxs_gjss) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        std::vector<sxxxs::LevelName> names;
        for (const auto& level : sxxxs::advancedLevels()) names.push_back({level.name, level.namePinyin});
        sxxxs::runLevels(a, names, [](kit::Activity& act, int level, std::function<void()> back) {
            return new sxxxs::ArithQuizPage(act, sxxxs::advancedLevels(), level, std::move(back));
        });
    });
}
