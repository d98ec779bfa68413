// SPDX-License-Identifier: GPL-3.0-or-later
// 学汉字上: the first characters, in the order first-grade lessons bring them (common/lesson.cpp).
#include <kit/kit.h>

#include "lesson.h"

namespace {
const kit::ActivityInfo kInfo{"ywxxs_xhzs", "学汉字上", "xué hàn zì shàng"};
}

KALINDO_ENTRY(ywxxs_xhzs) {
    kit::runActivity(kInfo, [](kit::Activity& a) { yw::runLessons(a, QStringLiteral("hanzi_shang.tsv")); });
}
