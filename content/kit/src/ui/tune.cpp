// SPDX-License-Identifier: GPL-3.0-or-later
// Tunes: note tables rendered through FluidSynth into a buffer, then played on the kit's tune channel.
#include <fluidsynth.h>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "audio/mixer.h"
#include "kit/sound.h"
#include "platform/sound/sound_fonts.h"

namespace kit {
namespace {

constexpr int kRate = 44100;

// One synthesiser for the whole process: loading the sound font costs about 80 ms, so it happens once,
// on the first tune.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool ok = false;
    Synth() {
        fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
        fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
        fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
        settings = new_fluid_settings();
        if (!settings) return;
        fluid_settings_setnum(settings, "synth.sample-rate", kRate);
        fluid_settings_setnum(settings, "synth.gain", 1.0);
        fluid_settings_setint(settings, "synth.reverb.active", 1);
        fluid_settings_setint(settings, "synth.chorus.active", 0);
        synth = new_fluid_synth(settings);
        if (!synth) return;
        for (const char* font : platform::kSoundFonts) {
            if (QFile::exists(QString::fromLatin1(font)) &&
                fluid_synth_sfload(synth, font, 1) != FLUID_FAILED) {
                ok = true;
                break;
            }
        }
        if (!ok) std::fprintf(stderr, "kalindo kit: no General MIDI sound font found\n");
    }
    ~Synth() {
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
};

Synth& synth() {
    static Synth instance;
    return instance;
}

struct Event {
    long long at;  // sample
    int channel;
    int key;
    bool on;
};

std::vector<Event> eventsOf(const std::vector<Note>& notes, int channel, double samplesPerBeat) {
    std::vector<Event> events;
    double t = 0;
    for (const Note& n : notes) {
        const double length = std::max(0.0, n.beats) * samplesPerBeat;
        if (n.pitch > 0 && n.pitch < 128) {
            // A short breath before the next note keeps repeated notes apart.
            const double held = std::max(length * 0.92, length - 0.04 * kRate);
            events.push_back({static_cast<long long>(t), channel, n.pitch, true});
            events.push_back({static_cast<long long>(t + held), channel, n.pitch, false});
        }
        t += length;
    }
    return events;
}

std::vector<long long> noteStartsMs(const Tune& tune) {
    std::vector<long long> starts;
    double beats = 0;
    const double msPerBeat = 60000.0 / std::max(20, tune.tempo);
    for (const Note& n : tune.melody) {
        starts.push_back(static_cast<long long>(beats * msPerBeat));
        beats += std::max(0.0, n.beats);
    }
    return starts;
}

}  // namespace

namespace {

// The generation of the newest play() or stop(); a render for an older one gives up, so ten quick
// taps do not queue ten renders before the last tune is heard.
std::atomic<int> g_generation{0};

Pcm render(const Tune& tune, int generation) {
    static std::mutex lock;
    std::lock_guard guard(lock);
    const auto stale = [generation] { return generation >= 0 && g_generation.load() != generation; };
    if (stale()) return Pcm{};
    Synth& synth = kit::synth();
    Pcm pcm;
    pcm.sampleRate = kRate;
    if (!synth.ok || tune.melody.empty()) return pcm;
    fluid_synth_system_reset(synth.synth);
    fluid_synth_program_change(synth.synth, 0, std::clamp(tune.program, 0, 127));
    fluid_synth_program_change(synth.synth, 1, 32);
    fluid_synth_cc(synth.synth, 0, 7, 110);
    fluid_synth_cc(synth.synth, 1, 7, 80);
    constexpr int kDrumChannel = 9;  // General MIDI's percussion channel (the tenth)
    fluid_synth_cc(synth.synth, kDrumChannel, 7, 110);

    const double samplesPerBeat = kRate * 60.0 / std::max(20, tune.tempo);
    std::vector<Event> events = eventsOf(tune.melody, tune.drums ? kDrumChannel : 0, samplesPerBeat);
    const std::vector<Event> bass = eventsOf(tune.bass, 1, samplesPerBeat);
    events.insert(events.end(), bass.begin(), bass.end());
    // Note-offs before note-ons at the same instant, so a repeated key restarts cleanly.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.at != b.at ? a.at < b.at : (!a.on && b.on);
    });
    long long end = 0;
    for (const Event& e : events) end = std::max(end, e.at);
    end += kRate * 6 / 5;  // the last note's release and the reverb tail

    std::vector<std::int16_t> stereo(static_cast<size_t>(end) * 2);
    long long done = 0;
    size_t next = 0;
    while (done < end) {
        while (next < events.size() && events[next].at <= done) {
            const Event& e = events[next++];
            if (e.on)
                fluid_synth_noteon(synth.synth, e.channel, e.key, e.channel == 1 ? 80 : 100);
            else
                fluid_synth_noteoff(synth.synth, e.channel, e.key);
        }
        if (stale()) {
            fluid_synth_all_sounds_off(synth.synth, -1);
            return Pcm{};
        }
        const long long until = next < events.size() ? std::min(end, events[next].at) : end;
        const int count = static_cast<int>(std::min<long long>(until - done, 4096));
        if (count <= 0) continue;
        fluid_synth_write_s16(synth.synth, count, stereo.data(), static_cast<int>(done * 2), 2, stereo.data(),
                              static_cast<int>(done * 2 + 1), 2);
        done += count;
    }
    fluid_synth_all_sounds_off(synth.synth, -1);
    pcm.samples.resize(static_cast<size_t>(end));
    for (long long i = 0; i < end; ++i)
        pcm.samples[i] = static_cast<std::int16_t>((static_cast<int>(stereo[2 * i]) + stereo[2 * i + 1]) / 2);
    // The synthesiser renders far below the voice (about 14 dB quieter): bring every tune to the same
    // peak as the voice's speech, so a song is not lost under the words of the page around it.
    int peak = 0;
    for (std::int16_t s : pcm.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    if (peak > 0) {
        const double gain = std::min(0.6 * 32767.0 / peak, 8.0);
        for (std::int16_t& s : pcm.samples)
            s = static_cast<std::int16_t>(std::clamp(std::lround(s * gain), -32767L, 32767L));
    }
    // Trim the silent tail so "finished" comes when the sound really ends.
    size_t last = pcm.samples.size();
    while (last > 0 && std::abs(pcm.samples[last - 1]) < 8) --last;
    pcm.samples.resize(std::min(pcm.samples.size(), last + kRate / 20));
    return pcm;
}

}  // namespace

Pcm renderTune(const Tune& tune) { return render(tune, -1); }

namespace {

struct PlayerState {
    std::vector<long long> starts;
    int next = 0;
    bool playing = false;  // asked to play and not stopped or finished
    bool started = false;  // its sound has been handed to the mixer (or the silent clock runs)
    bool audible = false;
    // A render that finishes after stop() or a newer play() is dropped (see g_generation).
    long long lengthMs = 0;
    QElapsedTimer clock;  // stands in for the mixer's clock when there is no sound device
    QTimer* timer = nullptr;
};

PlayerState& state() {
    static PlayerState s;
    return s;
}

void begin(const Tune& tune, const Pcm& pcm) {
    PlayerState& s = state();
    s.lengthMs = static_cast<long long>(pcm.samples.size()) * 1000 / kRate;
    if (pcm.samples.empty()) {
        // Without a synthesiser the notes still advance in time, so a song's highlights keep working.
        double beats = 0;
        for (const Note& n : tune.melody) beats += std::max(0.0, n.beats);
        s.lengthMs = static_cast<long long>(beats * 60000.0 / std::max(20, tune.tempo));
    }
    s.audible = !pcm.samples.empty() && audio::play(audio::Channel::Tune, pcm.samples, kRate);
    s.started = true;
    s.clock.start();
    s.timer->start();
}

}  // namespace

TunePlayer::TunePlayer() {
    // The sound font takes a long moment to load: start on it now, away from the window, so the first
    // play() of the activity that asked for the player does not wait for it.
    std::thread([] { synth(); }).detach();
    PlayerState& s = state();
    s.timer = new QTimer(this);
    s.timer->setInterval(15);
    connect(s.timer, &QTimer::timeout, this, [this] {
        PlayerState& s = state();
        if (!s.playing || !s.started) return;
        // Highlights follow what is heard: the mixer's count of samples handed to the device.
        long long elapsed = s.audible ? audio::elapsedMs(audio::Channel::Tune) : s.clock.elapsed();
        const bool over = s.audible ? !audio::playing(audio::Channel::Tune) : elapsed >= s.lengthMs;
        if (elapsed < 0) elapsed = over ? s.lengthMs : 0;
        while (s.next < static_cast<int>(s.starts.size()) && s.starts[s.next] <= elapsed)
            emit noteStarted(s.next++);
        if (over) {
            while (s.next < static_cast<int>(s.starts.size())) emit noteStarted(s.next++);
            s.playing = false;
            s.timer->stop();
            audio::resumeMusic();
            emit finished();
        }
    });
}

void TunePlayer::play(const Tune& tune) { play(tune, {}); }

namespace {

// The voice over the tune: resampled to the tune's rate, the tune a little under it.
void mixVoice(Pcm& tune, const Pcm& voice) {
    if (voice.samples.empty() || voice.sampleRate <= 0) return;
    const double ratio = double(voice.sampleRate) / kRate;
    const std::size_t length = std::size_t(double(voice.samples.size()) / ratio);
    if (tune.samples.size() < length) tune.samples.resize(length, 0);
    for (std::size_t i = 0; i < tune.samples.size(); ++i) {
        double v = 0;
        if (i < length) {
            const double x = double(i) * ratio;
            const std::size_t a = std::min(voice.samples.size() - 1, std::size_t(x));
            const std::size_t b = std::min(voice.samples.size() - 1, a + 1);
            v = voice.samples[a] + (voice.samples[b] - voice.samples[a]) * (x - double(a));
        }
        tune.samples[i] = std::int16_t(std::clamp(std::lround(tune.samples[i] * 0.6 + v), -32767L, 32767L));
    }
}

}  // namespace

void TunePlayer::play(const Tune& tune, std::function<Pcm()> voice) {
    PlayerState& s = state();
    if (s.playing) stop();
    const int generation = ++g_generation;
    s.playing = true;
    s.started = false;
    s.starts = noteStartsMs(tune);
    s.next = 0;
    audio::pauseMusic();
    // Rendering a song takes a few hundred milliseconds: it happens on a thread, and the sound starts
    // when it is ready, so the window never freezes for it.
    std::thread([this, tune, generation, voice = std::move(voice)] {
        auto pcm = std::make_shared<Pcm>(render(tune, generation));
        if (voice && !pcm->samples.empty()) mixVoice(*pcm, voice());
        QMetaObject::invokeMethod(
            this,
            [tune, pcm, generation] {
                if (generation == g_generation.load() && state().playing) begin(tune, *pcm);
            },
            Qt::QueuedConnection);
    }).detach();
}

void TunePlayer::stop() {
    PlayerState& s = state();
    ++g_generation;
    if (!s.playing) return;
    s.playing = false;
    s.started = false;
    s.timer->stop();
    audio::halt(audio::Channel::Tune);
    audio::resumeMusic();
}

bool TunePlayer::playing() const { return state().playing; }

bool tunePlaying() { return state().playing; }

TunePlayer& tunePlayer() {
    static TunePlayer* player = new TunePlayer;
    return *player;
}

}  // namespace kit
