// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/sing.h"

#include "voice/pitch.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The voice's period (in samples) at every point of the syllable, from the kit's pitch tracker (YIN),
// 0 where it is not voiced. An autocorrelation peak picker of its own lost the voicing in syllables
// whose pitch falls fast (lè) or sits high (yī), and those parts kept the spoken pitch.
std::vector<int> periodsOf(const std::vector<std::int16_t>& s, int sampleRate, int hop) {
    const auto frames = pitch::track(s.data(), int(s.size()), sampleRate, hop, 70, 400);
    std::vector<int> periods(s.size(), 0);
    for (const pitch::Frame& f : frames) {
        if (f.f0 <= 0) continue;
        const int from = std::max(0, f.centre - hop / 2),
                  to = std::min(int(s.size()), f.centre + hop / 2 + 1);
        for (int i = from; i < to; ++i) periods[size_t(i)] = int(std::lround(sampleRate / f.f0));
    }
    return periods;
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
    const std::vector<int> periods = periodsOf(s, sampleRate, step);
    for (int pos = 0; pos < n;) {
        const int period = periods[size_t(pos)];
        if (period == 0) {
            marks.push_back({pos, step, false});
            pos += step;
            continue;
        }
        // The first mark of a voiced stretch on its period's peak; each next one a period on, moved to
        // the peak within a quarter period of there. Searching a whole period ahead let the marks hop
        // between two near-equal peaks of a period (the vowel i has them), and the sung pitch wobbled.
        const bool onFromVoiced = !marks.empty() && marks.back().voiced;
        const int from = onFromVoiced ? std::max(0, pos - period / 4) : pos;
        const int to = std::min(n, onFromVoiced ? pos + period / 4 + 1 : pos + period);
        int at = from;
        if (onFromVoiced) {
            // Where the coming period best matches the one before it: a peak alone can hop between
            // two near-equal peaks of a period, and every hop is a period of the wrong length.
            const int last = marks.back().at;
            double best = -1e300;
            for (int i = from; i < to; ++i) {
                double dot = 0;
                for (int k = 0; k < period && i + k < n && last + k < n; ++k)
                    dot += double(s[size_t(last + k)]) * double(s[size_t(i + k)]);
                if (dot > best) best = dot, at = i;
            }
        } else {
            for (int i = from; i < to; ++i)
                if (s[i] > s[at]) at = i;
        }
        // Within a voiced stretch the distance from the last mark is the period the waveform really
        // has; the tracker's estimate can be a few per cent off on close vowels (i).
        const int spacing = onFromVoiced ? at - marks.back().at : 0;
        const int real = spacing > period * 3 / 4 && spacing < period * 5 / 4 ? spacing : period;
        marks.push_back({at, real, true});
        pos = std::max(at + real, pos + 1);
    }

    // Synthesis: out time t maps to source time t·n/samples; a grain (two of a mark's periods,
    // Hann-windowed) is laid every target period in voiced stretches, every 5 ms elsewhere. A voiced
    // grain mixes the two marks either side of its source time by nearness, and lies at its exact,
    // fractional place: taking the nearest mark alone, at whole samples, repeats a pattern every two
    // periods when the target period is a half-integer (196 Hz here), and the ear hears an octave down.
    std::vector<float> out(samples, 0.0f);
    const double targetPeriod = sampleRate / hz;
    const double map = double(n) / double(samples);
    auto lay = [&](const Mark& m, double t, double weight) {
        const int half = m.period;
        // Unvoiced grains overlap by half; voiced ones keep their level when the pitch rises.
        const double gain = weight * (m.voiced ? std::min(1.0, targetPeriod / m.period) : 1.0);
        const int base = int(std::floor(t));
        const double frac = t - base;
        for (int i = -half; i <= half; ++i) {
            // Output sample base + i takes the grain at source offset i - frac.
            const double x = double(i) - frac;
            if (x <= -half || x >= half) continue;
            const int k = int(std::floor(x));
            const double f = x - k;
            const int from = m.at + k, to = base + i;
            if (from < 0 || from + 1 >= n || to < 0 || to >= samples) continue;
            const double v = s[size_t(from)] * (1 - f) + s[size_t(from + 1)] * f;
            const double w = 0.5 + 0.5 * std::cos(M_PI * x / double(half));
            out[size_t(to)] += float(v * w * gain);
        }
    };
    // Stretched, a note holds its vowel: the voiced stretches take all the extra length and the
    // consonants and pauses keep their own (a "k" drawn out over half a second is no k). Squeezed, or
    // with nothing voiced, the whole syllable is mapped evenly.
    std::vector<std::pair<double, double>> knots;  // (out time, source time), rising
    if (samples > n && !marks.empty()) {
        const auto end = [&](std::size_t i) { return i + 1 < marks.size() ? marks[i + 1].at : n; };
        double voiced = 0, unvoiced = marks.front().at;
        for (std::size_t i = 0; i < marks.size(); ++i)
            (marks[i].voiced ? voiced : unvoiced) += end(i) - marks[i].at;
        if (voiced > 0 && unvoiced < samples) {
            const double stretch = (samples - unvoiced) / voiced;
            knots.push_back({0, 0});
            double o = marks.front().at;
            knots.push_back({o, double(marks.front().at)});
            for (std::size_t i = 0; i < marks.size(); ++i) {
                o += (end(i) - marks[i].at) * (marks[i].voiced ? stretch : 1.0);
                knots.push_back({o, double(end(i))});
            }
        }
    }
    std::size_t knot = 0;
    const auto toSource = [&](double t) {
        if (knots.empty()) return t * map;
        while (knot + 2 < knots.size() && knots[knot + 1].first <= t) ++knot;
        const auto [o0, s0] = knots[knot];
        const auto [o1, s1] = knots[knot + 1];
        return o1 > o0 ? s0 + (t - o0) * (s1 - s0) / (o1 - o0) : s1;
    };
    std::size_t j = 0;
    for (double t = 0; t < samples;) {
        const double src = toSource(t);
        while (j + 1 < marks.size() && marks[j + 1].at <= src) ++j;
        const Mark& m = marks[j];
        const bool between = j + 1 < marks.size() && m.voiced && marks[j + 1].voiced && src >= m.at;
        if (between) {
            const Mark& next = marks[j + 1];
            const double w = std::clamp((src - m.at) / double(std::max(1, next.at - m.at)), 0.0, 1.0);
            lay(m, t, 1 - w);
            lay(next, t, w);
        } else {
            // Before the first mark, or beside an unvoiced one: the nearest alone.
            const Mark& near = j + 1 < marks.size() && std::abs(marks[j + 1].at - src) < std::abs(m.at - src)
                                   ? marks[j + 1]
                                   : m;
            lay(near, t, 1.0);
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

std::vector<NoteSpan> noteSpans(const Tune& tune, int sampleRate) {
    std::vector<NoteSpan> spans;
    const double beat = 60.0 / std::max(1, tune.tempo) * sampleRate;
    double at = 0;
    for (const Note& note : tune.melody) {
        spans.push_back({int(std::lround(at)), int(std::lround(note.beats * beat))});
        at += note.beats * beat;
    }
    return spans;
}

Pcm singTune(const Tune& tune, int transpose, const std::function<Pcm(int)>& say) {
    Pcm song;
    song.sampleRate = 22050;
    const auto spans = noteSpans(tune, song.sampleRate);
    if (spans.empty()) return song;
    song.samples.assign(spans.back().start + spans.back().length, 0);
    for (std::size_t k = 0; k < tune.melody.size(); ++k) {
        const Note& note = tune.melody[k];
        if (note.lyric < 0 || note.pitch <= 0) continue;
        const Pcm spoken = say(note.lyric);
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

}  // namespace kit
