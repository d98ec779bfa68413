// SPDX-License-Identifier: GPL-3.0-or-later
#include "surnames.h"

namespace jdsds {

std::vector<SurnamePlace> surnamesOf(const std::vector<Line>& lines, const QStringList& compound) {
    static const QString kClosing = QStringLiteral("百家姓终");
    std::vector<SurnamePlace> out;
    for (int li = 0; li < int(lines.size()); ++li) {
        const QString& t = lines[li].text;
        for (int i = 0; i < t.size();) {
            if (!isHan(t[i]) || t.mid(i, kClosing.size()) == kClosing) {
                i += isHan(t[i]) ? int(kClosing.size()) : 1;
                continue;
            }
            const int length = (i + 1 < t.size() && compound.contains(t.mid(i, 2))) ? 2 : 1;
            out.push_back({t.mid(i, length), li, i, length, int(out.size()) + 1});
            i += length;
        }
    }
    return out;
}

SurnamePlace findSurname(const std::vector<SurnamePlace>& all, const QString& surname) {
    const QString wanted = surname.trimmed();
    for (const SurnamePlace& p : all)
        if (p.surname == wanted) return p;
    SurnamePlace none;
    none.surname = wanted;
    return none;
}

}  // namespace jdsds
