// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of the English games, apart from any window: picking choices for "hear and pick", the
// letter tiles of "spell the picture", checking a traced stroke, and the alphabet song's notes.
#pragma once
#include <QPointF>
#include <QString>
#include <random>
#include <vector>

#include <kit/mastery.h>
#include <kit/sound.h>
#include <kit/voice.h>

#include "english.h"

namespace yyxxs {

// `count` indices into `pool`, one of them `answer`, in random order; no two with the same English
// word or the same picture (so a question never has two right answers). Fewer when the pool is small.
std::vector<int> pickChoices(const std::vector<Word>& pool, int answer, int count, std::mt19937& rng);

// How many pictures a "hear and pick" question offers at a level (1-based).
int choicesAtLevel(int level);

// What "听音选音标" asks at a level (1-based): how many symbols of the same kind to choose from, and
// whether the first example word is heard after the sound. Level 3 offers six and the sound alone.
struct SymbolQuizLevel {
    int choices;
    bool sayExample;
    bool operator==(const SymbolQuizLevel&) const = default;
};
SymbolQuizLevel symbolQuizAtLevel(int level);

// "找字母": `count` different letters 0–25, one of them `answer`, in random order.
std::vector<int> letterChoices(int answer, int count, std::mt19937& rng);

// 趣味英语's game: `count` phrases of `phrases` (indices), one of them `answer`, no two with the same
// picture (their first prop), in random order. Fewer when the group is small.
std::vector<int> phraseChoices(const std::vector<Phrase>& phrases, int answer, int count, std::mt19937& rng);

// A word can be spelled with tiles when it is letters only ("ice cream" and "yo-yo" cannot).
bool spellable(const QString& word);
// The longest word spelled at a level: 3 letters, then 5, then any.
int longestAtLevel(int level);

// The words "spell the picture" asks at a level from `words`: the spellable ones no longer than the
// level's longest, and where those are fewer than kSpellPoolMin, the next shortest too, so that a round
// of ten never asks one short word three times.
constexpr int kSpellPoolMin = 5;
std::vector<Word> spellingPool(const std::vector<Word>& words, int level);

// A round's words drawn like cards from a shuffled deck: every word once before any word again, and
// never the same word twice in a row (also across a reshuffle).
class Deck {
public:
    explicit Deck(std::mt19937& rng) : m_rng(rng) {}
    int next(int count);

private:
    std::mt19937& m_rng;
    std::vector<int> m_cards;
    int m_last = -1;
};

// The same drawn through the child's record: the kit's deck (kit/mastery.h), every item once before any
// again and never the same twice in a row, and of the items left, the one the mastery picks — so a
// word the child missed is among the first of the next round, and where the pool is larger than a
// round (the 26 letters) it is asked again sooner than the others.
void dealOnceEach(kit::Deck& deck);
// The deck's next item of `keys` (the items' record keys, set anew where they changed); -1 for none.
int nextOf(kit::Deck& deck, const QStringList& keys);

// What is said after a wrong choice, to help with this very question: the letter again slowly and a
// word it begins ("A … apple"); the word again slowly and its first letter; the next letter to spell;
// the sound again slowly with its first example; the sentence again slowly.
kit::Speech letterHint(const Letter& letter);
kit::Speech wordHint(const Word& word);
kit::Speech spellHint(const QString& word, int placed);
kit::Speech symbolHint(const Symbol& symbol);
kit::Speech phraseHint(const QString& english);

// The width of each of `count` tiles in a row with `gap` between them: `preferred` where the row fits
// in `available`, narrower where it would not (a ten-letter word's tiles ran past a 900 px window).
int tileWidth(int count, int available, int preferred, int gap);

// The widths of a row of tabs sharing `available` pixels: each first as wide as its caption needs at
// the kit's caption size for a button `height` high (plus the button's own rim), the rest shared out
// evenly, so that a long caption (天气和时间) is written as large as the short ones beside it, not
// squeezed into an equal share. Where even that does not fit, equal shares.
std::vector<int> tabWidths(const QStringList& captions, int available, int height);

// Spelling a word by touching its letters in order.
class Spelling {
public:
    Spelling(const QString& word, std::mt19937& rng);
    const QString& word() const { return m_word; }
    const QString& tiles() const { return m_tiles; }  // the word's letters, shuffled
    int placed() const { return m_placed; }           // letters already in their slots
    bool done() const { return m_placed == m_word.size(); }
    // The child touches tile `tile`: true when it is the next letter (it moves into its slot).
    bool touch(int tile);
    bool used(int tile) const { return m_used[tile]; }

private:
    QString m_word, m_tiles;
    std::vector<bool> m_used;
    int m_placed = 0;
};

// A traced stroke matches when it starts near the stroke's start, ends near its end, passes near
// every part of it, and never strays far from it. `tolerance` is in the same units as the points.
bool traceMatches(const Stroke& stroke, const std::vector<QPointF>& path, qreal tolerance);

// The alphabet song, our own arrangement of the old tune: one note per letter (lyric 0–25), then the
// closing phrase without letters.
kit::Tune alphabetTune();

}  // namespace yyxxs
