// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "学绕口令": one tongue twister at a time with its pinyin, the tricky sounds coloured; the voice reads
// it slowly, then normally, then fast, leaving the child time to say it after each reading.
#include <QString>
#include <QStringList>
#include <vector>

#include <kit/activity.h>

#include "text.h"

namespace ylzhs {

struct Twister {
    QString title, titlePinyin;
    QString text, textPinyin;
    QStringList tricky;  // initials to colour, e.g. {"s", "sh"}
    QString picture;
};

std::vector<Twister> loadTwisters(const QString& file, QString* error);
// The initial of a tone-marked syllable ("zh", "b", "" for "ān").
QString initialOf(const QString& syllable);
// Which of the twister's tricky sounds a glyph carries: an index into `tricky`, or -1.
int trickyIndex(const Glyph& glyph, const QStringList& tricky);
void runTwisters(kit::Activity& activity, const QString& file);

}  // namespace ylzhs
