// SPDX-License-Identifier: GPL-3.0-or-later
// 学汉字下: the characters that follow 学汉字上, in lesson order (common/lesson.cpp).
#include <kit/kit.h>

#include "activity_info.h"
#include "lesson.h"

KALINDO_ENTRY(ywxxs_xhzx) {
    kit::runActivity(kInfo, [](kit::Activity& a) { yw::runLessons(a, QStringLiteral("hanzi_xia.tsv")); });
}
