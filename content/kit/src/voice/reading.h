// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the voice reads for a Chinese utterance: its syllables with the tones as written and as spoken
// (after the tone changes of 3-3, 一 and 不), and where the text pauses.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace kit::reading {

struct Syllable {
    QString written;           // tone-marked, as shown: "yī"
    int tone = 5;              // as written, 1–5
    int spokenTone = 5;        // as spoken: 一 before a fourth tone is said in the second, …
    bool beforePause = false;  // followed by punctuation or the end: a third tone dips fully there
    char pause = 0;            // the punctuation after it, as espeak-ng is given it (',' '.' '?' '!')
};

struct Chinese {
    std::vector<Syllable> syllables;
    // What espeak-ng's pinyin voice is given: numbered syllables with the spoken tones, and ASCII
    // punctuation where the text pauses.
    QString espeakText;
    QString writtenPinyin() const;
    // The same for syllables [begin, end) alone.
    QString espeakTextFor(int begin, int end) const;
    // The clauses, as syllable ranges ending at punctuation: a long text is synthesised and heard
    // clause by clause, so that it starts speaking after its first clause is ready.
    std::vector<std::pair<int, int>> clauses() const;
};

// From 汉字 (the dictionary finds the pinyin) or from proofread pinyin (with the 汉字 when known, so
// that 一 and 不 can be recognised). Digits in the text are read as Chinese numbers.
Chinese fromText(const QString& hanzi);
Chinese fromPinyin(const QString& pinyin, const QString& hanzi = {});

// 0–9999 as Chinese numerals in pinyin ("shí èr"); longer numbers digit by digit.
QStringList numberSyllables(const QString& digits);

}  // namespace kit::reading
