// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory (翻翻乐): cards face down in pairs; turn two, keep a match, the others turn back.
#include <random>
#include <set>
#include <vector>

namespace zlkfs::memory {

enum class Turn { Ignored, First, Match, NoMatch };

class Game {
public:
    // `pairs` pairs of the kinds 0..pairs-1, dealt at random.
    Game(int pairs, std::mt19937& rng);
    explicit Game(std::vector<int> cards);  // a given deal (tests)

    int size() const { return static_cast<int>(m_cards.size()); }
    int kind(int card) const { return m_cards[static_cast<size_t>(card)]; }
    bool faceUp(int card) const { return m_up[static_cast<size_t>(card)]; }
    bool matched(int card) const { return m_matched[static_cast<size_t>(card)]; }

    // Turns a face-down card. After NoMatch the two stay up until turnBack() (the child sees them).
    Turn turn(int card);
    void turnBack();
    bool waitingToTurnBack() const { return m_open.size() == 2; }
    int tries() const { return m_tries; }
    bool finished() const;
    // 3 stars for at most 1.5 tries per pair, 2 for 2.5, else 1: every finished game earns a star.
    int stars() const;
    // Whether the child forgot where a kind's other card lay: its first card was turned while the
    // other had been seen already, and the second card turned was not it. Guessing while the other
    // card was still unseen is no miss: there was nothing to remember.
    bool missed(int kind) const { return m_missedKinds.count(kind) > 0; }

private:
    std::vector<int> m_cards;
    std::vector<bool> m_up, m_matched, m_seen;
    std::set<int> m_missedKinds;
    bool m_partnerKnown = false;
    std::vector<int> m_open;
    int m_tries = 0;
};

}  // namespace zlkfs::memory
