// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Find my surname" in 百家姓: the text cut into its surnames (one character, or two for the compound
// surnames), and where a given surname stands.
#include <QString>
#include <QStringList>
#include <vector>

#include "classic.h"

namespace jdsds {

struct SurnamePlace {
    QString surname;
    int line = -1;   // index into the 百家姓 lines
    int start = -1;  // index into that line's text
    int length = 0;  // 1 or 2 characters
    int order = 0;   // 1-based place among all the surnames
};

// Every surname of the text in order. `compound` lists the two-character surnames; any other Han
// character is one surname. The closing "百家姓终" is not a surname.
std::vector<SurnamePlace> surnamesOf(const std::vector<Line>& lines, const QStringList& compound);

// The place of `surname` (leading and trailing spaces ignored); line -1 when it is not in the text.
SurnamePlace findSurname(const std::vector<SurnamePlace>& all, const QString& surname);

}  // namespace jdsds
