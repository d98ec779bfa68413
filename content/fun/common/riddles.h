// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "幼儿谜语": a riddle is read aloud, the child picks the answer among three pictures, and the answer is
// explained in one line. Ten riddles a round; the next round goes on where this one stopped.
#include <QString>
#include <QStringList>
#include <vector>

#include <kit/activity.h>

namespace ylzhs {

struct Riddle {
    QString text, textPinyin;
    QString answer, answerPinyin;
    QString picture;
    QStringList others;  // two pictures that are not the answer
    QString explain, explainPinyin;
};

std::vector<Riddle> loadRiddles(const QString& file, QString* error);
void runRiddles(kit::Activity& activity, const QString& file);

}  // namespace ylzhs
