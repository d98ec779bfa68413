// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "幼儿谜语": a riddle is read aloud, the child picks the answer among three pictures, and the answer is
// explained in one line. Ten riddles a round, chosen by what the child knows (kit/mastery.h).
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
// The next riddle (an index, -1 for none), keyed by its answer: drawn by the mastery rule among the
// riddles never asked and the ones the child still owes, so every riddle is met before any solved
// one comes back, and a missed one returns soon; once all are met and none is owed, among all.
int nextRiddle(kit::Mastery& mastery, const std::vector<Riddle>& riddles);
void runRiddles(kit::Activity& activity, const QString& file);

}  // namespace ylzhs
