// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pinyin for any text: the phrase table first (longest match), then our own correction list, then the
// character table, then the rules of context (light particles and suffixes, doubled words, V一V and
// V不V, 儿化, and the polyphones that follow the words around them: 三只 zhī / 只有 zhǐ, 这种 zhǒng /
// 种花 zhòng, 高兴地 de / 草地 dì). 一 and 不 keep their own tones (yī, bù); the voice says their changes.
#include <QString>
#include <QStringList>

namespace kit::pinyin {

// Tone-marked syllables, one per Han character, separated by single spaces; other characters
// (punctuation, digits, Latin) are left out. "我们还有" -> "wǒ men hái yǒu".
QString of(const QString& text);
// One entry per character of `text`: its syllable, or an empty string for a non-Han character and for
// a 儿 said as the -r of the syllable before it (哪儿 -> "nǎr", "").
QStringList perCharacter(const QString& text);
// True when every Han character of `text` is in the dictionary.
bool covers(const QString& text);
// Lets go of the dictionary (~2.5 MB); the next of the calls above reads it again (~9 ms).
void release();

// "lv4" / "lu:4" / "lü4" -> "lǜ"; "ma1" -> "mā"; "ma5"/"ma0"/"ma" -> "ma". Several syllables may be
// separated by spaces. Marks go on a > o > e, on the second of iu/ui.
QString marked(const QString& numbered);
// "lǜ" -> "lü4", "ma" -> "ma5".
QString numbered(const QString& marked);
// The tone of one syllable: 1–4, 5 for the neutral tone, 0 if it is not pinyin.
int tone(const QString& syllable);
// A well-formed tone-marked syllable: a known initial+final (or whole syllable), at most one mark,
// on the right vowel, ü only after n and l (and as "u" after j q x y).
bool wellFormed(const QString& syllable);

}  // namespace kit::pinyin
