// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/mastery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

Mastery::Mastery(const QString& activity, const QString& game, unsigned seed)
    : m_activity(activity), m_game(game), m_rng(seed) {
    for (ItemStats& s : Record::shared().itemStats(activity, game)) m_items.insert(s.item, s);
}

void Mastery::record(const QString& item, bool rightFirstTime) {
    ItemStats& s = m_items[item];
    s.item = item;
    s.seen += 1;
    s.last = Record::now();
    if (rightFirstTime) {
        s.misses = std::max(0, s.misses - 1);
        s.streak += 1;
    } else {
        s.wrong += 1;
        s.misses += 1;
        s.streak = 0;
    }
    Record::shared().itemResult(m_activity, m_game, item, rightFirstTime);
}

ItemStats Mastery::stats(const QString& item) const {
    ItemStats s = m_items.value(item);
    s.item = item;
    return s;
}

double Mastery::weight(const QString& item) const {
    const auto it = m_items.constFind(item);
    if (it == m_items.constEnd() || it->seen == 0) return 2.0;
    const double days = std::clamp(static_cast<double>(Record::now() - it->last) / 86400.0, 0.0, 4.0);
    return (1.0 + 3.0 * it->misses) * std::ldexp(1.0, -std::min(it->streak, 4)) * (1.0 + days);
}

int Mastery::pick(const QStringList& items) {
    if (items.isEmpty()) return -1;
    std::vector<double> weights(static_cast<size_t>(items.size()));
    bool other = false;
    for (qsizetype i = 0; i < items.size(); ++i) other = other || items[i] != m_last;
    double total = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const bool excluded = other && items[i] == m_last;
        weights[static_cast<size_t>(i)] = excluded ? 0.0 : weight(items[i]);
        total += weights[static_cast<size_t>(i)];
    }
    if (total <= 0)
        for (qsizetype i = 0; i < items.size(); ++i)
            weights[static_cast<size_t>(i)] = other && items[i] == m_last ? 0 : 1;
    std::discrete_distribution<int> draw(weights.begin(), weights.end());
    const int chosen = draw(m_rng);
    m_last = items[chosen];
    return chosen;
}

Deck::Deck(Mastery& mastery, const QStringList& keys) : m_mastery(&mastery), m_keys(keys) {}

void Deck::setKeys(const QStringList& keys) {
    m_keys = keys;
    m_current = -1;
    m_answered = false;
}

QString Deck::currentKey() const { return m_current >= 0 ? m_keys[m_current] : QString(); }

int Deck::next() {
    m_answered = false;
    m_current = -1;
    if (m_keys.isEmpty()) return -1;
    // The items still under this round's limit; all of them once every item has had its share.
    QStringList open;
    std::vector<int> index;
    for (qsizetype i = 0; i < m_keys.size(); ++i)
        if (m_perRound <= 0 || m_asked.value(m_keys[i]) < m_perRound) {
            open << m_keys[i];
            index.push_back(static_cast<int>(i));
        }
    if (open.isEmpty()) {
        if (m_refill) m_asked.clear();
        open = m_keys;
        index.clear();
        for (qsizetype i = 0; i < m_keys.size(); ++i) index.push_back(static_cast<int>(i));
    }
    const int chosen = m_mastery->pick(open);
    m_current = index[static_cast<size_t>(chosen)];
    m_asked[m_keys[m_current]] += 1;
    return m_current;
}

bool Deck::answer(bool right) {
    if (m_current < 0 || m_answered) return false;
    m_answered = true;
    m_mastery->record(m_keys[m_current], right);
    return true;
}

}  // namespace kit
