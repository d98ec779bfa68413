// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace jdsds {
// 1 → "一", 10 → "十", 15 → "十五", 108 → "一百零八", 504 → "五百零四" (0 < n < 10000).
QString chineseNumber(int n);
}  // namespace jdsds
