// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every quiz here shares, apart from any window: a round of questions that ends in stars and
// perhaps a level up written into the child's progress, and a picker that asks the chant lines a
// child still misses more often (the misses are remembered in the progress file).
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

// Misses per chant line, kept in progress.extra()[key] as {"<line>": misses}.
class MissTable {
public:
    MissTable(kit::Progress& progress, const QString& key);
    int misses(int line) const;
    // A wrong first answer adds a miss; a right first answer takes one away, down to none.
    void record(int line, bool rightFirstTime);
    // A line to ask: weighted 1 + 3 × misses, never `previous` (when there is another line).
    int pick(int lineCount, std::mt19937& rng, int previous) const;

private:
    kit::Progress& m_progress;
    QString m_key;
};

}  // namespace sxxxs
