// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Values read back from a progress file, made safe where they are read. The file is outside bytes:
// edited, damaged or planted, it can hold any number or type, and a module only rewrites it after a
// round, so a value that broke the module would break it at every press of its button.
//
//   m_picture = kit::rememberedIndex(extra.value("picture"), pictureCount);   // always in [0, count)
//   const int done = kit::rememberedInt(extra.value("doneAtLevel"), 0, 2);    // always in [lo, hi]
#include <QJsonValue>
#include <algorithm>

namespace kit {

// A position in a list of `count` items: a negative or huge number wraps around, anything that is
// not a whole number is 0. 0 when the list is empty.
inline int rememberedIndex(const QJsonValue& value, int count) {
    if (count <= 0) return 0;
    const long long i = value.toInt(0);
    return static_cast<int>(((i % count) + count) % count);
}

// A count or score kept within [lo, hi]; anything that is not a whole number is `lo`.
inline int rememberedInt(const QJsonValue& value, int lo, int hi) {
    return std::clamp(value.toInt(lo), lo, hi);
}

}  // namespace kit
