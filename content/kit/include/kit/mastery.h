// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Item mastery: which items of a quiz (characters, sums, cards) a child knows, and which to ask next.
// Each result goes into the learning record (record.h) with the round it belongs to; the summary per
// item is read once when the quiz starts.
//
// The pick (spaced repetition). Every candidate item gets a weight, and one is drawn in proportion:
//
//   never asked                 w = 2
//   asked before                w = (1 + 3·misses) · ½^min(streak, 4) · (1 + min(days since asked, 4))
//   the item picked last        w = 0   (when any other candidate exists: never twice in a row)
//
// where misses is what the child still owes on the item (+1 for a wrong first answer, -1 for a right
// one, never below 0) and streak the right first answers in a row since the last wrong one. So a
// missed item comes back often (misses 2, streak 0: w = 7), an item answered right once or twice
// comes back about as often as a new one, and a mastered item (streak 3 or more) rarely (w = 1/8,
// 1/16), coming back a little more often the longer it has not been seen (up to 5 times as often
// after 4 days), so it is not forgotten. An item with a weight of 0 only is drawn evenly.
#include <QHash>
#include <QString>
#include <QStringList>
#include <random>

#include "kit/record.h"

namespace kit {

class Mastery {
public:
    // `seed` makes the draws repeatable (tests); without one each quiz draws differently.
    explicit Mastery(const QString& activity, const QString& game = {},
                     unsigned seed = std::random_device{}());

    // The child's first answer to `item`: right or not. Kept in memory at once (the next pick sees
    // it) and written with the round.
    void record(const QString& item, bool rightFirstTime);
    // An index into `items` by the rule above; -1 for an empty list.
    int pick(const QStringList& items);
    double weight(const QString& item) const;
    ItemStats stats(const QString& item) const;
    std::mt19937& rng() { return m_rng; }

private:
    QString m_activity, m_game;
    QHash<QString, ItemStats> m_items;
    QString m_last;
    std::mt19937 m_rng;
};

}  // namespace kit
