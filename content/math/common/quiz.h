// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every quiz here shares, apart from any window: a round of questions that ends in stars and
// perhaps a level up written into the child's progress, and the reader of the chant lines' misses an
// earlier version kept in the progress file (the learning record keeps them now).
#include <QString>
#include <random>
#include <vector>

#include <kit/progress.h>
#include <kit/round.h>

namespace sxxxs {

// The outcome of a finished round, already written into `progress` and saved.
struct RoundResult {
    int stars = 0;
    bool levelUp = false;
    int newLevel = 1;  // the level to play next
};
// `played` is the level the round was played at (0: the one in `progress`). The level kept in
// `progress` is the highest reached: a good round at a lower level, chosen again, never lowers it.
RoundResult finishRound(const kit::Round& round, kit::Progress& progress, int levelCount, int played = 0);

// Misses per chant line as an earlier version kept them, in progress.extra()[key] as
// {"<line>": misses}: read once, to move them into the learning record.
class MissTable {
public:
    MissTable(kit::Progress& progress, const QString& key);
    int misses(int line) const;

private:
    kit::Progress& m_progress;
    QString m_key;
};

}  // namespace sxxxs
