// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's short sounds, synthesised here: soft bell-like partials with smooth attacks and decays, so
// nothing clicks, nothing is harsh, and several can overlap without clipping.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include "audio/mixer.h"
#include "kit/sound.h"
#include "ui/cues.h"

namespace kit {
namespace {

constexpr int kRate = 44100;

struct Tone {
    double start;     // seconds
    double length;    // seconds
    double from, to;  // frequency glide in Hz
    double level;     // 0..1 before the master level
};

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a bell-like tone: fundamental with a quieter octave and twelfth, a 6 ms attack and an
// exponential decay that reaches silence at its end.
void addTone(std::vector<double>& buffer, const Tone& t) {
    const int first = static_cast<int>(t.start * kRate);
    const int count = static_cast<int>(t.length * kRate);
    if (first + count > static_cast<int>(buffer.size())) buffer.resize(first + count, 0.0);
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        const double freq = t.from * std::pow(t.to / t.from, x);
        phase += 2 * M_PI * freq / kRate;
        const double attack = std::min(1.0, i / (0.006 * kRate));
        const double decay = std::exp(-4.5 * x) * (1 - x);
        const double wave = std::sin(phase) + 0.28 * std::sin(2 * phase) + 0.08 * std::sin(3 * phase);
        buffer[first + i] += t.level * attack * decay * wave / 1.36;
    }
}

void addNoise(std::vector<double>& buffer, double start, double length, double level) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0, 0.3);
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    if (first + count > static_cast<int>(buffer.size())) buffer.resize(first + count, 0.0);
    double low = 0, band = 0;
    for (int i = 0; i < count; ++i) {
        const double x = static_cast<double>(i) / count;
        // A state-variable filter swept upward and back: the air of a "whoosh", no hiss.
        const double centre = 300 + 2200 * std::sin(M_PI * x);
        const double f = 2 * std::sin(M_PI * centre / kRate);
        const double high = noise(rng) - low - 0.5 * band;
        band += f * high;
        low += f * band;
        buffer[first + i] += level * std::sin(M_PI * x) * band;
    }
}

std::vector<double> design(Cue cue) {
    std::vector<double> b;
    switch (cue) {
        case Cue::Tap:
            addTone(b, {0, 0.07, midiHz(84), midiHz(84), 0.5});
            break;
        case Cue::Success:  // a rising major arpeggio that rings
            for (int i = 0; i < 4; ++i) {
                static constexpr std::array<int, 4> kNotes{72, 76, 79, 84};
                addTone(b, {i * 0.075, 0.45 - i * 0.03, midiHz(kNotes[i]), midiHz(kNotes[i]), 0.55});
            }
            break;
        case Cue::Wrong:  // two low, round notes falling a little: "hm-hm", not a buzzer
            addTone(b, {0, 0.2, midiHz(64), midiHz(63), 0.5});
            addTone(b, {0.16, 0.28, midiHz(60), midiHz(59), 0.45});
            break;
        case Cue::Star:
            addTone(b, {0, 0.35, midiHz(88), midiHz(88), 0.4});
            addTone(b, {0.05, 0.3, midiHz(95), midiHz(95), 0.25});
            break;
        case Cue::Pop:
            addTone(b, {0, 0.09, midiHz(79), midiHz(67), 0.55});
            break;
        case Cue::Whoosh:
            addNoise(b, 0, 0.35, 0.9);
            break;
        case Cue::LevelUp:  // a little fanfare: up a major chord, then the octave held
            for (int i = 0; i < 3; ++i) {
                static constexpr std::array<int, 3> kNotes{67, 72, 76};
                addTone(b, {i * 0.12, 0.25, midiHz(kNotes[i]), midiHz(kNotes[i]), 0.5});
            }
            addTone(b, {0.36, 0.7, midiHz(79), midiHz(79), 0.45});
            addTone(b, {0.36, 0.7, midiHz(84), midiHz(84), 0.35});
            break;
        case Cue::Snap:
            addTone(b, {0, 0.05, midiHz(91), midiHz(84), 0.45});
            addNoise(b, 0, 0.03, 0.3);
            break;
    }
    return b;
}

}  // namespace

std::vector<std::int16_t> cueSamples(Cue cue) {
    static std::map<Cue, std::vector<std::int16_t>> cache;
    auto found = cache.find(cue);
    if (found != cache.end()) return found->second;
    std::vector<double> wave = design(cue);
    // Normalised to a fixed peak well under full scale: a cue must never shout over the voice.
    double peak = 0;
    for (double v : wave) peak = std::max(peak, std::abs(v));
    const double gain = peak > 0 ? 0.42 / peak : 0;
    std::vector<std::int16_t> samples(wave.size());
    for (size_t i = 0; i < wave.size(); ++i)
        samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(wave[i] * gain, -1.0, 1.0) * 32767));
    return cache.emplace(cue, std::move(samples)).first->second;
}

int cueSampleRate() { return kRate; }

void playCue(Cue cue) { audio::play(audio::Channel::Cue, cueSamples(cue), kRate, 110); }

}  // namespace kit
