// SPDX-License-Identifier: GPL-3.0-or-later
#include "memory.h"

#include <algorithm>

namespace zlkfs::memory {

Game::Game(int pairs, std::mt19937& rng) {
    for (int k = 0; k < pairs; ++k) {
        m_cards.push_back(k);
        m_cards.push_back(k);
    }
    std::shuffle(m_cards.begin(), m_cards.end(), rng);
    m_up.assign(m_cards.size(), false);
    m_matched.assign(m_cards.size(), false);
    m_seen.assign(m_cards.size(), false);
}

Game::Game(std::vector<int> cards) : m_cards(std::move(cards)) {
    m_up.assign(m_cards.size(), false);
    m_matched.assign(m_cards.size(), false);
    m_seen.assign(m_cards.size(), false);
}

Turn Game::turn(int card) {
    if (card < 0 || card >= size() || faceUp(card) || waitingToTurnBack()) return Turn::Ignored;
    m_up[static_cast<size_t>(card)] = true;
    m_open.push_back(card);
    if (m_open.size() == 1) {
        // Whether the first card's partner was known is judged now, before this turn shows anything.
        m_partnerKnown = false;
        for (int c = 0; c < size(); ++c)
            if (c != card && kind(c) == kind(card) && m_seen[static_cast<size_t>(c)]) m_partnerKnown = true;
        m_seen[static_cast<size_t>(card)] = true;
        return Turn::First;
    }
    m_seen[static_cast<size_t>(card)] = true;
    ++m_tries;
    const int a = m_open[0], b = m_open[1];
    if (kind(a) != kind(b) && m_partnerKnown) m_missedKinds.insert(kind(a));
    if (kind(a) == kind(b)) {
        m_matched[static_cast<size_t>(a)] = m_matched[static_cast<size_t>(b)] = true;
        m_open.clear();
        return Turn::Match;
    }
    return Turn::NoMatch;
}

void Game::turnBack() {
    if (!waitingToTurnBack()) return;
    for (int c : m_open) m_up[static_cast<size_t>(c)] = false;
    m_open.clear();
}

bool Game::finished() const {
    return std::all_of(m_matched.begin(), m_matched.end(), [](bool m) { return m; });
}

int Game::stars() const {
    const int pairs = size() / 2;
    if (m_tries * 2 <= pairs * 3) return 3;
    if (m_tries * 2 <= pairs * 5) return 2;
    return 1;
}

}  // namespace zlkfs::memory
