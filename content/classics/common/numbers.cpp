// SPDX-License-Identifier: GPL-3.0-or-later
#include "numbers.h"

namespace jdsds {

QString chineseNumber(int n) {
    static const QString digits = QStringLiteral("零一二三四五六七八九");
    static const QString units[] = {QString(), QStringLiteral("十"), QStringLiteral("百"),
                                    QStringLiteral("千")};
    if (n <= 0 || n >= 10000) return QString::number(n);
    QString out;
    bool zero = false;
    for (int place = 3; place >= 0; --place) {
        int p = 1;
        for (int k = 0; k < place; ++k) p *= 10;
        const int d = (n / p) % 10;
        if (d == 0) {
            zero = !out.isEmpty();
            continue;
        }
        if (zero) out += digits[0];
        zero = false;
        // "十五", not "一十五", when the tens lead.
        if (!(place == 1 && d == 1 && out.isEmpty())) out += digits[d];
        out += units[place];
    }
    return out;
}

}  // namespace jdsds
