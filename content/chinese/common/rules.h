// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small rules of the 语文学习 activities, apart from any window: spelling a syllable from an
// initial and a final, searching idioms, picking choices for a question.
#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <random>
#include <vector>

#include "tables.h"

namespace yw {

// The syllable as school spelling writes it: j q x y drop the dots of ü (ju, que, xun, yu); y and w
// take the place of a leading i or u (y + ie = ye, y + in = yin, w + u = wu). `initial` may be empty.
QString composeSyllable(const QString& initial, const QString& final);
// The tone-marked syllable (tone 1–4).
QString withTone(const QString& syllable, int tone);
// A syllable without its tone marks ("lǜ" -> "lü").
QString toneless(const QString& syllable);

// Pinyin letters a child can type for a syllable list: the first letter of each syllable ("hstz")
// and the syllables run together ("huashetianzu"), ü typed as v.
QString pinyinInitials(const QString& pinyin);
QString pinyinLetters(const QString& pinyin);

// Idioms that match the query, best first: by characters (the idiom contains them, those starting
// with them first) or by pinyin letters (initials "hstz", or the start of the full spelling
// "huashe"). An empty query finds nothing.
std::vector<int> searchIdioms(const std::vector<Idiom>& idioms, const QString& query);
// The idiom of the day: the same all day, a different one the next.
int idiomOfTheDay(int count, const QDate& date);

// `count` distinct indices into [0, pool) containing `answer`, shuffled. Indices whose `key` equals
// the answer's key are never offered as wrong choices (two cards with the same pinyin, say).
std::vector<int> pickChoices(int answer, int pool, int count, std::mt19937& rng,
                             const std::function<QString(int)>& key = {});

}  // namespace yw
