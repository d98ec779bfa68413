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
// Every say() returns its own job: a page follows the job it started (its units, its end), never the
// voice as a whole, so that another page's speech or the kit's praise cannot move it along.
//
//   auto* job = kit::voice().say(kit::zh(text), this);       // `this` owns it: gone, and it is cut
//   connect(job, &kit::SpeechJob::finished, this, [this] { turnPage(); });
//
// Turns: a plain say() cuts ordinary speech but waits behind speech said Whole (the kit's praise and
// star phrase), so a next question never cuts "太棒了！". Turn::Now is the child's own new press: it
// cuts everything. Speaking never blocks: synthesis is a few milliseconds per sentence and playback
// is the mixer's. With no sound device everything works, silently, timed by the clock.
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

// One say(): its own signals. The voice deletes it soon after it ends (heard whole or cut): keep it in
// a QPointer, or connect to it with a context object, never as a raw pointer.
class SpeechJob : public QObject {
    Q_OBJECT
public:
    // Cuts this job only (queued: it never starts). Other jobs are untouched.
    void cancel();
    bool ended() const { return m_ended; }
    bool heardWhole() const { return m_whole; }

signals:
    void started();
    // Unit `unit` (syllable or word) of utterance `utterance` is heard now; drives reading highlights.
    void unitStarted(int utterance, int unit);
    // Heard to its end.
    void finished();
    // Ended without being heard whole: cut by a newer say(), stop(), cancel() or its owner going away.
    void cut();

private:
    friend class Voice;
    explicit SpeechJob(QObject* owner);
    void end(bool whole);
    bool m_ended = false;
    bool m_whole = false;
};

class Voice : public QObject {
    Q_OBJECT
public:
    enum class Turn {
        Next,   // cuts ordinary speech, waits behind Whole speech (and drops ordinary speech queued there)
        Now,    // the child's own press: cuts everything, Whole speech too
        Whole,  // heard whole: cuts ordinary speech, queues after other Whole speech; only Now/stop cut it
    };
    // Starts (or queues) this speech. `owner` (may be null): when it is destroyed, its job is cut and
    // the next queued job goes on. `delayMs`: silence before it, e.g. so praise follows its chime.
    SpeechJob* say(const Speech& speech, QObject* owner = nullptr, Turn turn = Turn::Next, int delayMs = 0);
    SpeechJob* say(const Utterance& utterance, QObject* owner = nullptr, Turn turn = Turn::Next,
                   int delayMs = 0) {
        return say(Speech{utterance}, owner, turn, delayMs);
    }
    // Ends everything, queued speech too.
    void stop();
    // Speaking or with speech queued.
    bool speaking() const;

    // Synthesis only, no playback. Shaped tones included.
    Pcm synthesize(const Speech& speech) const;

    // The pinyin the voice would read for an utterance, normalised (tone-marked, spaces).
    QString pinyinFor(const Utterance& utterance) const;

signals:
    // The same as the current job's signals, for tools and tests; pages follow their own job.
    void started();
    void unitStarted(int utterance, int unit);
    // The current job was heard whole (not emitted when it is cut).
    void finished();
    // Every say() as it is asked for, before it starts or queues: the job (follow its own signals),
    // its words and its turn. The voice's job log for tools and tests: what was said in which order,
    // and whether each was heard whole.
    void said(kit::SpeechJob* job, const kit::Speech& speech, kit::Voice::Turn turn);

private:
    friend Voice& voice();
    friend class SpeechJob;
    Voice();

public:
    // The player's own: ends `job` (heard whole or cut).
    static void endJob(SpeechJob* job, bool whole) { job->end(whole); }
};

Voice& voice();

bool writeWav(const QString& path, const Pcm& pcm);

}  // namespace kit
