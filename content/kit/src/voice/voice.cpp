// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/voice.h"

#include <algorithm>

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "audio/mixer.h"
#include "kit/pinyin.h"
#include "voice/engine.h"
#include "voice/pitch.h"
#include "voice/reading.h"
#include "voice/tones.h"

namespace kit {

namespace {

// The voice's settings, chosen by listening and by measuring the pitch of the result (bench/voice/):
// a female variant, pitched up and with a wider range than espeak-ng's defaults, and a little slower
// than its 175 words a minute so that a small child can follow each syllable.
constexpr const char* kChineseVoice = "cmn-latn-pinyin+f3";
constexpr const char* kEnglishVoice = "en-us+f3";
constexpr int kChineseWordsPerMinute = 135;  // the pinyin voice counts each syllable as a word
constexpr int kEnglishWordsPerMinute = 140;
constexpr int kPitch = 75;
constexpr int kRange = 70;
constexpr int kVoiceVolume = 128;
constexpr int kTickMs = 10;

int wordsPerMinute(int base, double rate) {
    const double r = rate < 0.5 ? 0.5 : rate > 2.0 ? 2.0 : rate;
    return int(base * r + 0.5);
}

QString xmlEscaped(const QString& text) { return text.toHtmlEscaped(); }

bool isSingleLetters(const QString& text) {
    // "A", "B C", "x, y": nothing but single letters.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (parts.isEmpty()) return false;
    for (const QString& part : parts) {
        if (part.size() != 1 || !part[0].isLetter() || part[0].unicode() > 127) return false;
    }
    return true;
}

// Words of an English text, as espeak-ng counts them: tokens with a letter or digit in them.
int englishWords(const QString& text, bool spelled) {
    int words = 0;
    for (const QString& token : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        for (QChar c : token) {
            if (spelled && c.isLetterOrNumber()) ++words;
        }
        if (!spelled && token.contains(QRegularExpression(QStringLiteral("[\\p{L}\\p{N}]")))) ++words;
    }
    return words;
}

// One start per unit. espeak-ng now and then reports a word twice, or one left over from the text
// before; repeats go, and the first `units` are kept. If that still does not fit, the units are
// spread evenly, so that a highlight never runs ahead of the speech by much.
std::vector<int> fitUnits(std::vector<int> starts, int units, int samples) {
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    if (int(starts.size()) > units) starts.resize(std::max(0, units));
    if (int(starts.size()) == units) return starts;
    starts.clear();
    for (int k = 0; k < units; ++k) starts.push_back(int((long long)samples * k / units));
    return starts;
}

// A stretch of audio to play: one clause of a Chinese utterance, or a whole English one.
struct Piece {
    int utterance = 0;
    int unitOffset = 0;  // the utterance's unit number of this piece's first unit
    bool last = true;    // the utterance's last piece: its pause follows
    int sampleRate = 22050;
    std::vector<std::int16_t> samples;
    std::vector<int> unitStarts;
    int pauseAfterMs = 0;
};

voice_engine::Settings baseSettings(const char* voiceName, int wordsPerMinuteValue) {
    voice_engine::Settings settings;
    settings.voice = voiceName;
    settings.pitch = kPitch;
    settings.range = kRange;
    settings.wordsPerMinute = wordsPerMinuteValue;
    return settings;
}

// The pitch of the voice's own first tone, measured once: the top of the tone scale. Every clause is
// shaped against it, so that a long text keeps one scale from clause to clause.
double chineseTopHz() {
    static const double top = [] {
        const voice_engine::Result r =
            voice_engine::synthesize("ma1 ma1", baseSettings(kChineseVoice, kChineseWordsPerMinute));
        if (!r.ok) return 0.0;
        return pitch::medianF0(
            pitch::track(r.samples.data(), int(r.samples.size()), r.sampleRate, r.sampleRate / 200));
    }();
    return top;
}

// One utterance, synthesised piece by piece (Chinese: clause by clause, tones shaped), each piece
// handed to `take` as soon as it is ready.
void synthesizeUtterance(const Utterance& u, int index, const std::atomic<bool>* cancelled,
                         const std::function<void(Piece)>& take) {
    Piece empty;
    empty.utterance = index;
    empty.pauseAfterMs = std::max(0, u.pauseAfterMs);
    if (u.language == Utterance::Language::Chinese) {
        const reading::Chinese chinese =
            u.pinyin.trimmed().isEmpty() ? reading::fromText(u.text) : reading::fromPinyin(u.pinyin, u.text);
        const auto clauses = chinese.clauses();
        if (clauses.empty()) return take(std::move(empty));
        const voice_engine::Settings settings =
            baseSettings(kChineseVoice, wordsPerMinute(kChineseWordsPerMinute, u.rate));
        const double top = chineseTopHz();
        for (std::size_t c = 0; c < clauses.size(); ++c) {
            if (cancelled && cancelled->load()) return;
            const auto [begin, end] = clauses[c];
            Piece piece = empty;
            piece.unitOffset = begin;
            piece.last = c + 1 == clauses.size();
            piece.pauseAfterMs = piece.last ? empty.pauseAfterMs : 0;
            voice_engine::Result result = voice_engine::synthesize(
                chinese.espeakTextFor(begin, end).toStdString(), settings, cancelled);
            if (result.ok) {
                piece.sampleRate = result.sampleRate;
                piece.samples = std::move(result.samples);
                piece.unitStarts = tones::syllableStarts(
                    piece.samples, piece.sampleRate,
                    fitUnits(std::move(result.wordStarts), end - begin, int(piece.samples.size())));
                const std::vector<reading::Syllable> syllables(chinese.syllables.begin() + begin,
                                                               chinese.syllables.begin() + end);
                tones::shape(piece.samples, piece.sampleRate, piece.unitStarts, syllables, top);
            }
            take(std::move(piece));
        }
        return;
    }
    const QString english = u.text.trimmed();
    if (english.isEmpty()) return take(std::move(empty));
    voice_engine::Settings settings =
        baseSettings(kEnglishVoice, wordsPerMinute(kEnglishWordsPerMinute, u.rate));
    std::string text;
    if (u.spellLetters || isSingleLetters(english)) {
        // Letters by their names: "A" is "ay", never the article.
        settings.ssml = true;
        text = QStringLiteral("<speak><say-as interpret-as=\"characters\">%1</say-as></speak>")
                   .arg(xmlEscaped(english))
                   .toStdString();
    } else {
        text = english.toStdString();
    }
    voice_engine::Result result = voice_engine::synthesize(text, settings, cancelled);
    Piece piece = empty;
    if (result.ok) {
        piece.sampleRate = result.sampleRate;
        piece.samples = std::move(result.samples);
        piece.unitStarts = fitUnits(std::move(result.wordStarts), englishWords(english, settings.ssml),
                                    int(piece.samples.size()));
    }
    take(std::move(piece));
}

// Synthesis runs on a thread of its own, so that a long text never holds up the window; a new say()
// cancels whatever it was doing.
class Worker {
public:
    using Deliver = std::function<void(Piece, int generation)>;

    explicit Worker(Deliver deliver) : m_deliver(std::move(deliver)) {
        std::thread([this] { run(); }).detach();
    }

    void start(Speech speech, int generation) {
        {
            std::lock_guard lock(m_mutex);
            if (m_cancel) m_cancel->store(true);
            m_cancel = std::make_shared<std::atomic<bool>>(false);
            m_job = Job{std::move(speech), generation, m_cancel};
            m_hasJob = true;
        }
        m_wake.notify_one();
    }

    void cancel() {
        std::lock_guard lock(m_mutex);
        if (m_cancel) m_cancel->store(true);
        m_hasJob = false;
    }

private:
    struct Job {
        Speech speech;
        int generation = 0;
        std::shared_ptr<std::atomic<bool>> cancelled;
    };

    void run() {
        // Ready before the first say(): espeak-ng initialised and the voice's pitch measured while the
        // activity is still opening its window. (The dictionary is read by the kit's warm-up, see
        // ui/warmup.h, not here: a first press must not wait behind it.)
        chineseTopHz();
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_hasJob; });
                job = std::move(m_job);
                m_hasJob = false;
            }
            for (int i = 0; i < int(job.speech.size()); ++i) {
                if (job.cancelled->load()) break;
                synthesizeUtterance(job.speech[i], i, job.cancelled.get(), [&](Piece piece) {
                    if (!job.cancelled->load()) m_deliver(std::move(piece), job.generation);
                });
            }
        }
    }

    Deliver m_deliver;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    Job m_job;
    bool m_hasJob = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
};

// What is being spoken, on the GUI thread.
struct Playback {
    int generation = 0;
    bool active = false;
    bool startedSignal = false;
    int expected = 0;          // utterances in the speech
    std::deque<Piece> ready;   // synthesised, waiting their turn
    int done = 0;              // utterances finished
    bool playing = false;      // a piece is sounding (or, with no device, being timed)
    bool silentClock = false;  // no device: the piece is timed by the wall clock
    Piece current;
    int nextUnit = 0;
    QElapsedTimer clock;  // since the current piece started (silent) or since the pause began
    qint64 pauseUntilMs = 0;
    bool inPause = false;
    QPointer<SpeechJob> job;
    bool whole = false;
};

// A job waiting for the voice.
struct Pending {
    QPointer<SpeechJob> job;
    Speech speech;
    bool whole = false;
    int delayMs = 0;
};

struct VoiceState {
    Playback playback;
    std::deque<Pending> queue;
    bool ducked = false;
    int generation = 0;
    std::function<void()> tick;  // one step of the player: units heard, next piece, the end
    QTimer* timer = nullptr;
    Worker* worker = nullptr;
};

VoiceState& state() {
    static VoiceState* s = new VoiceState;
    return *s;
}

// Ends the job on the voice (heard whole or cut); the job deletes itself a moment later.
void finishJob(const QPointer<SpeechJob>& job, bool whole);

// Silences what is sounding now without touching the queue. Returns its job, for the caller to end
// once the voice's state is settled: the job's cut() may well call say() again.
QPointer<SpeechJob> cutCurrent() {
    VoiceState& s = state();
    Playback& p = s.playback;
    s.worker->cancel();
    if (p.playing && !p.silentClock) audio::halt(audio::Channel::Voice);
    const QPointer<SpeechJob> job = p.active ? p.job : QPointer<SpeechJob>();
    p = Playback{};
    p.generation = ++s.generation;
    return job;
}

// Between one job and the next queued one: a breath, so that praise, the star phrase and the next
// question are heard as three things, not run together.
constexpr int kBreathMs = 300;

// Starts the next queued job (after `breathMs` of silence at least), or lets the music back up when
// there is none.
void startNext(int breathMs = 0) {
    VoiceState& s = state();
    while (!s.queue.empty()) {
        Pending next = std::move(s.queue.front());
        s.queue.pop_front();
        if (!next.job || next.job->ended()) continue;
        Playback& p = s.playback;
        p = Playback{};
        p.generation = ++s.generation;
        p.active = true;
        p.expected = int(next.speech.size());
        p.job = next.job;
        p.whole = next.whole;
        if (std::max(next.delayMs, breathMs) > 0) {
            p.inPause = true;
            p.pauseUntilMs = std::max(next.delayMs, breathMs);
            p.clock.restart();
        }
        if (!s.ducked) audio::duckMusic();
        s.ducked = true;
        s.worker->start(std::move(next.speech), p.generation);
        s.timer->start();
        return;
    }
    s.timer->stop();
    if (s.ducked) audio::unduckMusic();
    s.ducked = false;
}

}  // namespace

Utterance zh(const QString& hanzi, const QString& pinyinText) {
    Utterance u;
    u.language = Utterance::Language::Chinese;
    u.text = hanzi;
    u.pinyin = pinyinText;
    return u;
}

Utterance zhPinyin(const QString& pinyinText) { return zh(QString(), pinyinText); }

Utterance en(const QString& english) {
    Utterance u;
    u.language = Utterance::Language::English;
    u.text = english;
    return u;
}

Utterance enLetters(const QString& letters) {
    Utterance u = en(letters);
    u.spellLetters = true;
    return u;
}

Voice::Voice() {
    VoiceState& s = state();
    s.timer = new QTimer(this);
    s.timer->setInterval(kTickMs);
    s.timer->setTimerType(Qt::PreciseTimer);
    QPointer<Voice> self(this);
    s.worker = new Worker([self](Piece piece, int generation) {
        if (!self) return;
        QMetaObject::invokeMethod(
            self.data(),
            [piece = std::move(piece), generation]() mutable {
                Playback& p = state().playback;
                if (!p.active || p.generation != generation) return;
                p.ready.push_back(std::move(piece));
                // Start it now rather than at the next tick: every millisecond before the first
                // sound counts after a press.
                if (state().tick) state().tick();
            },
            Qt::QueuedConnection);
    });
    s.tick = [this] {
        Playback& p = state().playback;
        if (!p.active) {
            state().timer->stop();
            return;
        }
        if (p.playing) {
            long long elapsed = p.silentClock ? p.clock.elapsed() : audio::elapsedMs(audio::Channel::Voice);
            const long long durationMs = (long long)p.current.samples.size() * 1000 / p.current.sampleRate;
            const bool ended = p.silentClock ? elapsed >= durationMs : elapsed < 0;
            if (ended) elapsed = durationMs;
            const long long heard = elapsed * p.current.sampleRate / 1000;
            while (p.nextUnit < int(p.current.unitStarts.size()) &&
                   p.current.unitStarts[p.nextUnit] <= heard) {
                const int utterance = p.current.utterance;
                const int unit = p.current.unitOffset + p.nextUnit++;
                const QPointer<SpeechJob> job = p.job;
                const int generation = p.generation;
                emit unitStarted(utterance, unit);
                if (job) emit job->unitStarted(utterance, unit);
                // A slot may have cut this speech or started another.
                if (p.generation != generation || !p.active) return;
            }
            if (!ended) return;
            p.playing = false;
            ++p.done;
            p.inPause = p.done < p.expected;
            p.pauseUntilMs = p.current.pauseAfterMs;
            p.clock.restart();
        }
        if (p.inPause) {
            if (p.clock.elapsed() < p.pauseUntilMs) return;
            p.inPause = false;
        }
        while (!p.ready.empty()) {
            p.current = std::move(p.ready.front());
            p.ready.pop_front();
            if (p.current.samples.empty()) {
                if (p.current.last) ++p.done;  // nothing sayable here
                continue;
            }
            p.nextUnit = 0;
            p.playing = true;
            p.silentClock =
                !audio::play(audio::Channel::Voice, p.current.samples, p.current.sampleRate, kVoiceVolume);
            p.clock.restart();
            if (!p.startedSignal) {
                p.startedSignal = true;
                const QPointer<SpeechJob> job = p.job;
                emit started();
                if (job) emit job->started();
            }
            return;
        }
        if (p.done >= p.expected) {
            const QPointer<SpeechJob> job = p.job;
            p = Playback{};
            p.generation = ++state().generation;
            // The next job starts before anyone hears of this one's end, so that a slot's own say()
            // queues or cuts in the usual way.
            startNext(kBreathMs);
            emit finished();
            finishJob(job, true);
        }
    };
    connect(s.timer, &QTimer::timeout, this, [] { state().tick(); });
}

Voice& voice() {
    static Voice* instance = new Voice;
    return *instance;
}

SpeechJob::SpeechJob(QObject* owner) {
    if (owner) connect(owner, &QObject::destroyed, this, &SpeechJob::cancel);
}

void SpeechJob::end(bool whole) {
    if (m_ended) return;
    m_ended = true;
    m_whole = whole;
    if (whole)
        emit finished();
    else
        emit cut();
    deleteLater();
}

namespace {
void finishJob(const QPointer<SpeechJob>& job, bool whole) {
    if (job) Voice::endJob(job.data(), whole);
}
}  // namespace

void SpeechJob::cancel() {
    if (m_ended) return;
    VoiceState& s = state();
    if (s.playback.active && s.playback.job == this) {
        const QPointer<SpeechJob> job = cutCurrent();
        startNext();
        finishJob(job, false);
        return;
    }
    s.queue.erase(
        std::remove_if(s.queue.begin(), s.queue.end(), [this](const Pending& q) { return q.job == this; }),
        s.queue.end());
    end(false);
}

SpeechJob* Voice::say(const Speech& speech, QObject* owner, Turn turn, int delayMs) {
    VoiceState& s = state();
    auto* job = new SpeechJob(owner);
    std::vector<QPointer<SpeechJob>> dropped;
    auto dropQueued = [&](bool wholeToo) {
        for (auto it = s.queue.begin(); it != s.queue.end();) {
            if (wholeToo || !it->whole) {
                dropped.push_back(it->job);
                it = s.queue.erase(it);
            } else {
                ++it;
            }
        }
    };
    emit said(job, speech, turn);
    Pending pending{job, speech, turn == Turn::Whole, std::max(0, delayMs)};
    const bool currentWhole = s.playback.active && s.playback.whole;
    if (turn == Turn::Now || !currentWhole) {
        dropQueued(turn == Turn::Now);
        if (s.playback.active) dropped.push_back(cutCurrent());
        s.queue.push_front(std::move(pending));
        startNext();
    } else if (turn == Turn::Whole) {
        // After the other Whole speech, before a question already waiting behind it.
        auto at = std::find_if(s.queue.begin(), s.queue.end(), [](const Pending& q) { return !q.whole; });
        s.queue.insert(at, std::move(pending));
    } else {
        dropQueued(false);
        s.queue.push_back(std::move(pending));
    }
    for (const auto& d : dropped) finishJob(d, false);
    return job;
}

void Voice::stop() {
    VoiceState& s = state();
    std::vector<QPointer<SpeechJob>> dropped;
    for (const Pending& q : s.queue) dropped.push_back(q.job);
    s.queue.clear();
    dropped.push_back(cutCurrent());
    startNext();
    for (const auto& d : dropped) finishJob(d, false);
}

bool Voice::speaking() const { return state().playback.active || !state().queue.empty(); }

Pcm Voice::synthesize(const Speech& speech) const {
    Pcm pcm;
    bool rateSet = false;
    for (int i = 0; i < int(speech.size()); ++i) {
        pcm.unitStarts.emplace_back();
        bool sounded = false;
        int pauseAfterMs = 0;
        synthesizeUtterance(speech[i], i, nullptr, [&](Piece piece) {
            if (piece.samples.empty()) return;
            if (!rateSet) pcm.sampleRate = piece.sampleRate;
            rateSet = true;
            sounded = true;
            pauseAfterMs = piece.pauseAfterMs;
            const int offset = int(pcm.samples.size());
            for (int s : piece.unitStarts) pcm.unitStarts.back().push_back(s + offset);
            pcm.samples.insert(pcm.samples.end(), piece.samples.begin(), piece.samples.end());
        });
        if (sounded && i + 1 < int(speech.size())) {
            pcm.samples.insert(pcm.samples.end(), std::size_t(pauseAfterMs) * pcm.sampleRate / 1000, 0);
        }
    }
    return pcm;
}

QString Voice::pinyinFor(const Utterance& u) const {
    if (u.language == Utterance::Language::English) return u.text.simplified();
    const reading::Chinese chinese =
        u.pinyin.trimmed().isEmpty() ? reading::fromText(u.text) : reading::fromPinyin(u.pinyin, u.text);
    return chinese.writtenPinyin();
}

bool writeWav(const QString& path, const Pcm& pcm) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    auto u32 = [](quint32 v) {
        const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
        return QByteArray(b, 4);
    };
    auto u16 = [](quint16 v) {
        const char b[2] = {char(v), char(v >> 8)};
        return QByteArray(b, 2);
    };
    const quint32 dataBytes = quint32(pcm.samples.size() * 2);
    QByteArray header;
    header += "RIFF" + u32(36 + dataBytes) + "WAVE";
    header += "fmt " + u32(16) + u16(1) + u16(1) + u32(quint32(pcm.sampleRate)) +
              u32(quint32(pcm.sampleRate) * 2) + u16(2) + u16(16);
    header += "data" + u32(dataBytes);
    QByteArray body;
    body.reserve(int(dataBytes));
    for (std::int16_t s : pcm.samples) body += u16(quint16(s));
    return file.write(header) == header.size() && file.write(body) == body.size() && file.flush();
}

}  // namespace kit
