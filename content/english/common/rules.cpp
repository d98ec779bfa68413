// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules.h"

#include <kit/style.h>
#include <QFontMetricsF>
#include <QLineF>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace yyxxs {

std::vector<int> pickChoices(const std::vector<Word>& pool, int answer, int count, std::mt19937& rng) {
    std::vector<int> others;
    for (int i = 0; i < int(pool.size()); ++i)
        if (i != answer) others.push_back(i);
    std::shuffle(others.begin(), others.end(), rng);
    std::vector<int> out{answer};
    QSet<QString> words{pool[answer].en}, pictures{pool[answer].picture};
    for (int i : others) {
        if (int(out.size()) >= count) break;
        if (words.contains(pool[i].en) || pictures.contains(pool[i].picture)) continue;
        words.insert(pool[i].en);
        pictures.insert(pool[i].picture);
        out.push_back(i);
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

int choicesAtLevel(int level) { return level <= 1 ? 3 : level == 2 ? 4 : 6; }

bool spellable(const QString& word) {
    if (word.isEmpty()) return false;
    for (QChar c : word)
        if (c < 'a' || c > 'z') return false;
    return true;
}

int longestAtLevel(int level) { return level <= 1 ? 3 : level == 2 ? 5 : 100; }

std::vector<int> letterChoices(int answer, int count, std::mt19937& rng) {
    std::vector<int> others;
    for (int i = 0; i < 26; ++i)
        if (i != answer) others.push_back(i);
    std::shuffle(others.begin(), others.end(), rng);
    std::vector<int> choices = {answer};
    for (int i = 0; i < int(others.size()) && int(choices.size()) < count; ++i) choices.push_back(others[i]);
    std::shuffle(choices.begin(), choices.end(), rng);
    return choices;
}

std::vector<int> phraseChoices(const std::vector<Phrase>& phrases, int answer, int count, std::mt19937& rng) {
    std::vector<int> others;
    for (int i = 0; i < int(phrases.size()); ++i)
        if (i != answer) others.push_back(i);
    std::shuffle(others.begin(), others.end(), rng);
    std::vector<int> choices = {answer};
    QStringList pictures = {phrases[answer].props.value(0)};
    for (int i : others) {
        if (int(choices.size()) >= count) break;
        const QString picture = phrases[i].props.value(0);
        if (picture.isEmpty() || pictures.contains(picture)) continue;
        pictures << picture;
        choices.push_back(i);
    }
    std::shuffle(choices.begin(), choices.end(), rng);
    return choices;
}

SymbolQuizLevel symbolQuizAtLevel(int level) {
    if (level <= 1) return {3, true};
    if (level == 2) return {4, true};
    return {6, false};
}

std::vector<Word> spellingPool(const std::vector<Word>& words, int level) {
    std::vector<Word> spellable;
    for (const Word& w : words)
        if (yyxxs::spellable(w.en)) spellable.push_back(w);
    std::stable_sort(spellable.begin(), spellable.end(),
                     [](const Word& a, const Word& b) { return a.en.size() < b.en.size(); });
    const int longest = longestAtLevel(level);
    std::vector<Word> pool;
    for (const Word& w : spellable)
        if (w.en.size() <= longest || int(pool.size()) < kSpellPoolMin) pool.push_back(w);
    return pool;
}

int Deck::next(int count) {
    if (count <= 0) return -1;
    if (count == 1) return m_last = 0;
    if (m_cards.empty() || int(m_cards.size()) > count) {
        m_cards.resize(count);
        for (int i = 0; i < count; ++i) m_cards[i] = i;
        std::shuffle(m_cards.begin(), m_cards.end(), m_rng);
        // The first card of a fresh deck is drawn last (from the back): keep it off the one just drawn.
        if (m_cards.back() == m_last) std::swap(m_cards.back(), m_cards.front());
    }
    m_last = m_cards.back();
    m_cards.pop_back();
    return m_last;
}

void dealOnceEach(kit::Deck& deck) {
    deck.setPerRound(1);
    deck.setRefill(true);
}

int nextOf(kit::Deck& deck, const QStringList& keys) {
    if (deck.keys() != keys) deck.setKeys(keys);
    return deck.next();
}

namespace {
kit::Utterance slow(kit::Utterance u) {
    u.rate = 0.7;
    u.pauseAfterMs = 400;
    return u;
}
}  // namespace

kit::Speech letterHint(const Letter& letter) {
    return {kit::zh("再听一遍：", "zài tīng yí biàn"), slow(kit::enLetters(letter.upper)),
            slow(kit::en(letter.word))};
}

kit::Speech wordHint(const Word& word) {
    kit::Speech out = {kit::zh("再听一遍：", "zài tīng yí biàn"), slow(kit::en(word.en))};
    if (!word.en.isEmpty() && word.en.at(0).isLetter()) {
        out.push_back(kit::zh("第一个字母是", "dì yī gè zì mǔ shì"));
        out.push_back(kit::enLetters(word.en.left(1).toUpper()));
    }
    return out;
}

kit::Speech spellHint(const QString& word, int placed) {
    kit::Speech out = {kit::zh("再听一遍：", "zài tīng yí biàn"), slow(kit::en(word))};
    if (placed >= 0 && placed < word.size()) {
        out.push_back(kit::zh("下一个字母是", "xià yí gè zì mǔ shì"));
        out.push_back(kit::enLetters(word.mid(placed, 1).toUpper()));
    }
    return out;
}

kit::Speech symbolHint(const Symbol& symbol) {
    kit::Speech out = {kit::zh("再听一遍：", "zài tīng yí biàn"),
                       slow(kit::en(phonemeText(symbol.phonemes)))};
    if (!symbol.examples.empty()) {
        out.push_back(kit::zh("就是这个词里的音：", "jiù shì zhè ge cí lǐ de yīn"));
        out.push_back(slow(kit::en(symbol.examples.front().word)));
    }
    return out;
}

kit::Speech phraseHint(const QString& english) {
    return {kit::zh("再慢慢地听一遍：", "zài màn màn de tīng yí biàn"), slow(kit::en(english))};
}

int tileWidth(int count, int available, int preferred, int gap) {
    if (count <= 0) return preferred;
    return std::min(preferred, (available - (count - 1) * gap) / count);
}

std::vector<int> tabWidths(const QStringList& captions, int available, int height) {
    const int n = int(captions.size());
    if (n == 0) return {};
    // A picture button's caption: 0.16 of its inner height, at least 18 px; its face is 5 px in from
    // each side and its inner box 10 px in from that.
    constexpr int kRim = 2 * (5 + 10);
    const int inner = height - 13 - 20;
    const QFont font = kit::style::font(std::clamp(int(inner * 0.16), 18, 40), true);
    std::vector<int> widths;
    int needed = 0;
    for (const QString& caption : captions) {
        widths.push_back(int(std::ceil(QFontMetricsF(font).horizontalAdvance(caption))) + kRim + 2);
        needed += widths.back();
    }
    if (needed > available) return std::vector<int>(size_t(n), available / n);
    const int spare = available - needed;
    for (int i = 0; i < n; ++i) widths[size_t(i)] += spare / n + (i < spare % n ? 1 : 0);
    return widths;
}

Spelling::Spelling(const QString& word, std::mt19937& rng)
    : m_word(word), m_tiles(word), m_used(word.size()) {
    // Shuffle until the tiles do not already spell the word (a two-letter word like "ox" may need a
    // few tries; a word of one repeated letter cannot be helped).
    for (int tries = 0; tries < 20 && (m_tiles == m_word || tries == 0); ++tries)
        std::shuffle(m_tiles.begin(), m_tiles.end(), rng);
}

bool Spelling::touch(int tile) {
    if (tile < 0 || tile >= m_tiles.size() || m_used[tile] || done()) return false;
    if (m_tiles[tile] != m_word[m_placed]) return false;
    m_used[tile] = true;
    ++m_placed;
    return true;
}

namespace {

qreal distanceToSegment(QPointF p, QPointF a, QPointF b) {
    const QPointF d = b - a;
    const qreal len2 = d.x() * d.x() + d.y() * d.y();
    qreal t = len2 > 0 ? ((p.x() - a.x()) * d.x() + (p.y() - a.y()) * d.y()) / len2 : 0;
    t = std::clamp<qreal>(t, 0, 1);
    return QLineF(p, a + d * t).length();
}

qreal distanceToPolyline(QPointF p, const std::vector<QPointF>& line) {
    if (line.size() == 1) return QLineF(p, line[0]).length();
    qreal best = 1e18;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    return best;
}

}  // namespace

bool traceMatches(const Stroke& stroke, const std::vector<QPointF>& path, qreal tolerance) {
    if (stroke.empty() || path.empty()) return false;
    if (QLineF(path.front(), stroke.front()).length() > tolerance * 1.5) return false;
    if (QLineF(path.back(), stroke.back()).length() > tolerance * 1.5) return false;
    for (const QPointF& p : path)
        if (distanceToPolyline(p, stroke) > tolerance * 2) return false;
    // Every part of the stroke, sampled finely, must have been passed near.
    for (size_t i = 0; i + 1 < stroke.size() || i == 0; ++i) {
        const QPointF a = stroke[i], b = i + 1 < stroke.size() ? stroke[i + 1] : stroke[i];
        const int steps = std::max(1, int(QLineF(a, b).length() / (tolerance / 2)));
        for (int k = 0; k <= steps; ++k)
            if (distanceToPolyline(a + (b - a) * (qreal(k) / steps), path) > tolerance) return false;
        if (stroke.size() == 1) break;
    }
    return true;
}

kit::Tune alphabetTune() {
    // C major, the melody in the middle octave and a plain bass under it, two beats a chord.
    struct N {
        int pitch;
        double beats;
        int lyric;
    };
    static const N melody[] = {
        {60, 1, 0},
        {60, 1, 1},
        {67, 1, 2},
        {67, 1, 3},
        {69, 1, 4},
        {69, 1, 5},
        {67, 2, 6},
        {65, 1, 7},
        {65, 1, 8},
        {64, 1, 9},
        {64, 1, 10},
        {62, 0.5, 11},
        {62, 0.5, 12},
        {62, 0.5, 13},
        {62, 0.5, 14},
        {60, 2, 15},
        {67, 1, 16},
        {67, 1, 17},
        {65, 2, 18},
        {64, 1, 19},
        {64, 1, 20},
        {62, 2, 21},
        {67, 2, 22},
        {65, 2, 23},
        {64, 1, 24},
        {64, 1, -1},
        {62, 2, 25},
        // "Now I know my ABC, next time won't you sing with me": the tune's own ending, no letters.
        {60, 1, -1},
        {60, 1, -1},
        {67, 1, -1},
        {67, 1, -1},
        {69, 1, -1},
        {69, 1, -1},
        {67, 2, -1},
        {65, 1, -1},
        {65, 1, -1},
        {64, 1, -1},
        {64, 1, -1},
        {62, 1, -1},
        {62, 1, -1},
        {60, 2, -1},
    };
    static const int chords[] = {48, 48, 53, 48, 53, 48, 43, 48, 48, 53, 48, 43,
                                 48, 53, 48, 43, 48, 48, 53, 48, 53, 48, 43, 48};
    kit::Tune tune;
    tune.tempo = 96;
    tune.program = 0;
    for (const N& n : melody) tune.melody.push_back({n.pitch, n.beats, n.lyric});
    for (int root : chords) tune.bass.push_back({root, 2.0, -1});
    return tune;
}

}  // namespace yyxxs
