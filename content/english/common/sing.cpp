// SPDX-License-Identifier: GPL-3.0-or-later
#include "sing.h"

#include <QChar>
#include <QString>
#include <algorithm>
#include <cmath>

namespace yyxxs {

namespace {

// The period (in samples) of the stretch around `centre`, by normalised autocorrelation between
// 70 and 400 Hz; 0 where it is not voiced (too quiet, or no clear repetition).
int periodAt(const std::vector<std::int16_t>& s, int sampleRate, int centre) {
    const int window = sampleRate / 40;  // 25 ms
    const int minLag = sampleRate / 400, maxLag = sampleRate / 70;
    const int begin = centre - window / 2;
    if (begin < 0 || begin + window + maxLag >= int(s.size())) return 0;
    double energy = 0;
    for (int i = 0; i < window; ++i) energy += double(s[begin + i]) * s[begin + i];
    if (energy / window < 200.0 * 200.0) return 0;
    auto correlation = [&](int lag) {
        double xy = 0, yy = 0;
        for (int i = 0; i < window; ++i) {
            const double x = s[begin + i], y = s[begin + i + lag];
            xy += x * y;
            yy += y * y;
        }
        return xy / std::sqrt(energy * yy + 1e-9);
    };
    std::vector<double> r(maxLag + 2, 0.0);
    int best = 0;
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        r[lag] = correlation(lag);
        if (lag <= maxLag && r[lag] > r[best]) best = lag;
    }
    if (best == 0 || r[best] < 0.6) return 0;
    // The first peak nearly as high as the best one is the period (the best may be a multiple of it).
    for (int lag = minLag + 1; lag < best; ++lag)
        if (r[lag] > 0.9 * r[best] && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) return lag;
    return best;
}

// The sound without its silent lead-in and tail.
std::vector<std::int16_t> trimmed(const std::vector<std::int16_t>& s) {
    int first = 0, last = int(s.size()) - 1;
    while (first < last && std::abs(s[first]) < 300) ++first;
    while (last > first && std::abs(s[last]) < 300) --last;
    return std::vector<std::int16_t>(s.begin() + first, s.begin() + last + 1);
}

}  // namespace

double noteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

std::vector<std::int16_t> singNote(const std::vector<std::int16_t>& source, int sampleRate, double hz,
                                   int samples) {
    std::vector<std::int16_t> result(std::max(0, samples), 0);
    const std::vector<std::int16_t> s = trimmed(source);
    const int n = int(s.size());
    if (n < sampleRate / 50 || samples <= 0 || hz <= 0) return result;

    // Analysis marks: one a period apart in voiced stretches (from the waveform's peak), every 5 ms
    // elsewhere.
    struct Mark {
        int at, period;
        bool voiced;
    };
    std::vector<Mark> marks;
    const int step = sampleRate / 200;
    for (int pos = 0; pos < n;) {
        const int period = periodAt(s, sampleRate, pos);
        if (period == 0) {
            marks.push_back({pos, step, false});
            pos += step;
            continue;
        }
        int at = pos;
        for (int i = pos; i < std::min(n, pos + period); ++i)
            if (s[i] > s[at]) at = i;
        marks.push_back({at, period, true});
        pos = at + period;
    }

    // Synthesis: out time t maps to source time t·n/samples; the nearest mark's grain (two of its
    // periods, Hann-windowed) is laid every target period in voiced stretches, every 5 ms elsewhere.
    std::vector<float> out(samples, 0.0f);
    const double targetPeriod = sampleRate / hz;
    const double map = double(n) / double(samples);
    std::size_t j = 0;
    for (double t = 0; t < samples;) {
        const double src = t * map;
        while (j + 1 < marks.size() && std::abs(marks[j + 1].at - src) <= std::abs(marks[j].at - src)) ++j;
        const Mark& m = marks[j];
        const int half = m.period;
        // Unvoiced grains overlap by half; voiced ones keep their level when the pitch rises.
        const double gain = m.voiced ? std::min(1.0, targetPeriod / m.period) : 1.0;
        for (int i = -half; i < half; ++i) {
            const int from = m.at + i, to = int(t) + i;
            if (from < 0 || from >= n || to < 0 || to >= samples) continue;
            const double w = 0.5 + 0.5 * std::cos(M_PI * double(i) / double(half));
            out[to] += float(s[from] * w * gain);
        }
        t += m.voiced ? targetPeriod : step;
    }
    // 10 ms fades, so that notes join without clicks.
    const int fade = std::min(samples / 4, sampleRate / 100);
    for (int i = 0; i < fade; ++i) {
        out[i] *= float(i) / fade;
        out[samples - 1 - i] *= float(i) / fade;
    }
    for (int i = 0; i < samples; ++i)
        result[i] = std::int16_t(std::clamp(std::lround(out[i]), -32767L, 32767L));
    return result;
}

std::vector<NoteSpan> noteSpans(const kit::Tune& tune, int sampleRate) {
    std::vector<NoteSpan> spans;
    const double beat = 60.0 / std::max(1, tune.tempo) * sampleRate;
    double at = 0;
    for (const kit::Note& note : tune.melody) {
        spans.push_back({int(std::lround(at)), int(std::lround(note.beats * beat))});
        at += note.beats * beat;
    }
    return spans;
}

kit::Pcm singTune(const kit::Tune& tune, int transpose, const std::function<kit::Pcm(int)>& say) {
    kit::Pcm song;
    song.sampleRate = 22050;
    const auto spans = noteSpans(tune, song.sampleRate);
    if (spans.empty()) return song;
    song.samples.assign(spans.back().start + spans.back().length, 0);
    for (std::size_t k = 0; k < tune.melody.size(); ++k) {
        const kit::Note& note = tune.melody[k];
        if (note.lyric < 0 || note.pitch <= 0) continue;
        const kit::Pcm spoken = say(note.lyric);
        if (spoken.samples.empty()) continue;
        std::vector<std::int16_t> source = spoken.samples;
        if (spoken.sampleRate != song.sampleRate) {
            // Linear resampling to the song's rate; the voice speaks at 22050 Hz already.
            std::vector<std::int16_t> r(
                std::size_t(double(source.size()) * song.sampleRate / spoken.sampleRate));
            for (std::size_t i = 0; i < r.size(); ++i) {
                const double x = double(i) * spoken.sampleRate / song.sampleRate;
                const std::size_t a = std::min(source.size() - 1, std::size_t(x));
                const std::size_t b = std::min(source.size() - 1, a + 1);
                r[i] = std::int16_t(source[a] + (source[b] - source[a]) * (x - double(a)));
            }
            source = std::move(r);
        }
        // A breath between notes: the sung part is nine tenths of the note.
        const int length = spans[k].length * 9 / 10;
        const auto sung = singNote(source, song.sampleRate, noteHz(note.pitch + transpose), length);
        std::copy(sung.begin(), sung.end(), song.samples.begin() + spans[k].start);
    }
    return song;
}

kit::Pcm singAlphabet(const kit::Tune& tune) {
    return singTune(tune, kAlphabetTranspose, [](int lyric) {
        return kit::voice().synthesize({kit::enLetters(QString(QChar('A' + lyric)))});
    });
}

}  // namespace yyxxs
