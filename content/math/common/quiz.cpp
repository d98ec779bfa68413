// SPDX-License-Identifier: GPL-3.0-or-later
#include "quiz.h"

#include <QJsonObject>
#include <algorithm>

#include "kit/remembered.h"

namespace sxxxs {
namespace {
// Misses a line can gather: enough to make it come back often, never enough to shut out the others.
constexpr int kMaxMisses = 20;
}  // namespace

RoundResult finishRound(const kit::Round& round, kit::Progress& progress, int levelCount, int played) {
    if (played <= 0) played = progress.level();
    RoundResult r;
    r.stars = round.stars();
    r.levelUp = round.levelUp() && played < levelCount;
    progress.addStars(r.stars);
    r.newLevel = r.levelUp ? played + 1 : played;
    if (r.newLevel > progress.level()) progress.setLevel(r.newLevel);
    progress.save();
    return r;
}

MissTable::MissTable(kit::Progress& progress, const QString& key) : m_progress(progress), m_key(key) {}

int MissTable::misses(int line) const {
    // A weight of its line: never negative, and small enough that one line cannot drown the others.
    return kit::rememberedInt(m_progress.extra().value(m_key).toObject().value(QString::number(line)), 0,
                              kMaxMisses);
}

}  // namespace sxxxs
