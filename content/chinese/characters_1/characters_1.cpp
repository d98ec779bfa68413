// SPDX-License-Identifier: GPL-3.0-or-later
// 学汉字上: the first characters, in the order first-grade lessons bring them (common/lesson.cpp).
#include <kit/kit.h>

#include "activity_info.h"
#include "lesson.h"

KALINDO_ENTRY(ywxxs_xhzs) {
    kit::runActivity(kInfo, [](kit::Activity& a) { yw::runLessons(a, QStringLiteral("hanzi_shang.tsv")); });
}
