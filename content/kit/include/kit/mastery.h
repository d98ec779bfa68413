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
//
// Wiring a quiz (a few lines): give each item a key that stays the same between runs (the character
// "日", the sum "3+4", the word "apple", the chant line "2"), and let a Deck pick and record.
//
//   kit::Deck deck(a.mastery(), keys);      // a.mastery("listen") for one game of several
//   deck.setPerRound(2);                    // optional: no item more than twice in a round
//   ...
//   const int i = deck.next();              // ask keys[i]; -1 only for an empty list
//   ...
//   deck.answer(right);                     // every answer the child gives to this question;
//                                           // only the first one counts for mastery
//   ...
//   deck.newRound();                        // at the start of each round (for setPerRound)
//   deck.setKeys(otherKeys);                // a new level with other items
//
// The Deck holds no copy of the results: they live in the Mastery (and through it in the learning
// record, written with the round), so two decks over the same Mastery see each other's answers.
// Keep the Deck no longer than the Activity whose mastery() it uses (a page's member is right).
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
    const QString& game() const { return m_game; }

private:
    QString m_activity, m_game;
    QHash<QString, ItemStats> m_items;
    QString m_last;
    std::mt19937 m_rng;
};

// The items of one quiz, picked by the rule above and recorded on the first answer (see the top).
class Deck {
public:
    explicit Deck(Mastery& mastery, const QStringList& keys = {});

    // Other items (a new level); the question being asked, if any, is dropped unrecorded.
    void setKeys(const QStringList& keys);
    const QStringList& keys() const { return m_keys; }
    // At most `times` questions per item in one round (0: no limit, the default). When every item
    // has had its share the limit gives way rather than leaving nothing to ask.
    void setPerRound(int times) { m_perRound = times; }
    // With a limit: when every item has had its share, a fresh share begins (a new deck of the same
    // cards) instead of the limit giving way — with setPerRound(1), every item once before any again.
    void setRefill(bool refill) { m_refill = refill; }
    void newRound() { m_asked.clear(); }

    // The index into keys() of the item to ask now; -1 for an empty deck.
    int next();
    int current() const { return m_current; }
    QString currentKey() const;
    // An answer to the current question. Only the first answer of a question is written into the
    // mastery (a right answer after a wrong one still leaves the item missed); returns whether this
    // answer was the one written. Without a current question it does nothing and returns false.
    bool answer(bool right);
    bool answered() const { return m_answered; }

private:
    Mastery* m_mastery;
    QStringList m_keys;
    QHash<QString, int> m_asked;  // questions per key this round
    int m_perRound = 0;
    bool m_refill = false;
    int m_current = -1;
    bool m_answered = false;
};

}  // namespace kit
