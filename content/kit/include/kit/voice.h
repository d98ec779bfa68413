// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The voice: Chinese read from pinyin through espeak-ng's "cmn-latn-pinyin" voice (its character
// voices misread most text), English through "en-us". It plays through the program's own SDL2_mixer
// device on a channel of its own; while it speaks, the background music is ducked.
//
//   kit::voice().say(kit::zh("小狗在哪里？"));                 // pinyin from the dictionary
//   kit::voice().say(kit::zh("长大", "zhǎng dà"));             // proofread pinyin wins
//   kit::voice().say({kit::zh("小狗", "xiǎo gǒu"), kit::en("dog")});
//
// A new say() cuts what is speaking. Speaking never blocks: synthesis is a few milliseconds per
// sentence and playback is the mixer's. With no sound device everything works, silently.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kit {

// One stretch of speech in one language.
struct Utterance {
    enum class Language { Chinese, English };
    Language language = Language::Chinese;
    QString text;               // what is shown: 汉字 or English words
    QString pinyin;             // Chinese: tone-marked or tone-numbered syllables separated by spaces
    bool spellLetters = false;  // English: read each letter by its name ("A", not the article "a")
    double rate = 1.0;          // 0.6 slow … 1.0 normal … 1.5 fast
    int pauseAfterMs = 250;
};

// Chinese. Without `pinyin` the dictionary gives it (kit/pinyin.h); fixed texts pass proofread pinyin.
Utterance zh(const QString& hanzi, const QString& pinyin = {});
// Chinese given as pinyin only, e.g. zhPinyin("bō") for an initial's carrier syllable.
Utterance zhPinyin(const QString& pinyin);
Utterance en(const QString& english);
Utterance enLetters(const QString& letters);

using Speech = std::vector<Utterance>;

// Audio made by the voice, for the player, for kalindo-say --wav, tests and benchmarks.
struct Pcm {
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;  // mono
    // Where each unit starts, in samples: a syllable (Chinese) or a word (English), per utterance
    // of the speech in order. unitStarts[u][k] is unit k of utterance u.
    std::vector<std::vector<int>> unitStarts;
};

class Voice : public QObject {
    Q_OBJECT
public:
    // Cuts the current speech and starts this one.
    void say(const Speech& speech);
    void say(const Utterance& utterance) { say(Speech{utterance}); }
    void stop();
    bool speaking() const;

    // Synthesis only, no playback. Shaped tones included.
    Pcm synthesize(const Speech& speech) const;

    // The pinyin the voice would read for an utterance, normalised (tone-marked, spaces).
    QString pinyinFor(const Utterance& utterance) const;

signals:
    void started();
    // Unit `unit` (syllable or word) of utterance `utterance` is heard now; drives reading highlights.
    void unitStarted(int utterance, int unit);
    // The speech ended by itself (not emitted when cut by stop() or a new say()).
    void finished();

private:
    friend Voice& voice();
    Voice();
};

Voice& voice();

bool writeWav(const QString& path, const Pcm& pcm);

}  // namespace kit
