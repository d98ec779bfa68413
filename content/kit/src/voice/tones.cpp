// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/tones.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "voice/pitch.h"

namespace kit::tones {

namespace {

// Semitones between neighbouring levels of the five-level scale: four steps make twelve semitones
// from tone 1's top to tone 3's bottom, the wide span a teacher uses with small children (espeak-ng's
// own syllables move two to five).
constexpr double kLevelStep = 3.0;
// Where level 5 sits against a stretch's median pitch, when the voice's own first tone is not known.
constexpr double kTopAboveMedian = 1.5 * kLevelStep;
constexpr double kNeutralGain = 0.7;  // the neutral tone is light
// How many analysis periods either side of an output period's moment are mixed into its grain.
constexpr double kMixReach = 2.0;

struct Point {
    double t, level;
};

double interpolate(const std::vector<Point>& points, double t) {
    if (t <= points.front().t) return points.front().level;
    for (std::size_t i = 1; i < points.size(); ++i) {
        if (t <= points[i].t) {
            const Point& a = points[i - 1];
            const Point& b = points[i];
            return a.level + (b.level - a.level) * (t - a.t) / (b.t - a.t);
        }
    }
    return points.back().level;
}

std::atomic<bool> g_enabled{true};

}  // namespace

void setEnabled(bool on) { g_enabled = on; }
bool enabled() { return g_enabled; }

double level(int spokenTone, bool beforePause, int previousTone, double t) {
    switch (spokenTone) {
        case 1:
            return interpolate({{0, 5}, {1, 4.9}}, t);
        case 2:
            return interpolate({{0, 3}, {0.3, 2.8}, {1, 5}}, t);
        case 3:
            if (beforePause) return interpolate({{0, 2.2}, {0.4, 1}, {0.6, 1}, {1, 3.8}}, t);
            return interpolate({{0, 2.5}, {0.4, 1.3}, {1, 0.6}}, t);
        case 4:
            return interpolate({{0, 5}, {0.15, 5}, {1, 1.2}}, t);
        default: {
            // After tone 1 it sits low, after 2 in the middle, after 3 above it, after 4 at the bottom.
            const double after = previousTone == 1   ? 2
                                 : previousTone == 2 ? 3
                                 : previousTone == 3 ? 3.8
                                                     : 1.5;
            return interpolate({{0, after}, {1, after - 0.3}}, t);
        }
    }
}

std::vector<int> syllableStarts(const std::vector<std::int16_t>& samples, int sampleRate,
                                const std::vector<int>& reported) {
    std::vector<int> starts(reported);
    const int n = int(samples.size());
    const int step = sampleRate / 200;
    for (std::size_t k = 1; k < starts.size(); ++k) {
        const int from = std::max(starts[k - 1] + step, reported[k] - sampleRate / 50);
        int to = reported[k] + sampleRate * 12 / 100;
        if (k + 1 < reported.size()) to = std::min(to, (reported[k] + reported[k + 1]) / 2);
        to = std::min(to, n - step);
        double quietest = -1;
        for (int at = from; at <= to; at += step) {
            double energy = 0;
            for (int i = at; i < at + step; ++i) energy += double(samples[i]) * samples[i];
            if (quietest < 0 || energy < quietest) {
                quietest = energy;
                starts[k] = at;
            }
        }
    }
    return starts;
}

void shape(std::vector<std::int16_t>& samples, int sampleRate, const std::vector<int>& unitStarts,
           const std::vector<reading::Syllable>& syllables, double topHz) {
    const int n = int(samples.size());
    if (!g_enabled || n == 0 || unitStarts.empty() || syllables.size() != unitStarts.size()) return;
    const int hop = sampleRate / 100;  // 10 ms: fine enough for a contour, and half the work of 5 ms
    const std::vector<pitch::Frame> frames = pitch::track(samples.data(), n, sampleRate, hop);
    const double median = pitch::medianF0(frames);
    if (median <= 0) return;
    const double top = topHz > 0 ? topHz : median * std::pow(2.0, kTopAboveMedian / 12.0);

    // The wanted F0 per frame (0 where nothing is voiced) and the loudness per frame.
    std::vector<double> target(frames.size(), 0.0);
    std::vector<double> gain(frames.size(), 1.0);
    for (std::size_t k = 0; k < unitStarts.size(); ++k) {
        const int begin = unitStarts[k];
        const int end = k + 1 < unitStarts.size() ? unitStarts[k + 1] : n;
        const auto [first, last] = pitch::nucleus(frames, begin, end);
        if (first < 0 || last <= first) continue;
        const reading::Syllable& s = syllables[k];
        const int previous = k > 0 ? syllables[k - 1].spokenTone : 0;
        for (int f = first; f <= last; ++f) {
            if (frames[f].f0 <= 0) continue;
            const double t = double(f - first) / double(last - first);
            const double semis = (level(s.spokenTone, s.beforePause, previous, t) - 5.0) * kLevelStep;
            target[f] = top * std::pow(2.0, semis / 12.0);
            if (s.spokenTone == 5) gain[f] = kNeutralGain;
        }
    }
    // Voiced frames outside every syllable's vowel (a vowel's last periods that espeak-ng counts with
    // the next syllable, across its consonant) take the wanted pitch and loudness of the nearest
    // frame of their own voiced stretch that has one. Left at espeak-ng's own pitch, the voice
    // jumped back to it for the last period or two before a consonant (from 122 Hz to 195 in one
    // period in 请你找一找，哪个是苹果), heard as a chirp.
    for (int f = 0; f < int(frames.size());) {
        if (frames[f].f0 <= 0) {
            ++f;
            continue;
        }
        int end = f;
        while (end < int(frames.size()) && frames[end].f0 > 0) ++end;
        for (int g = f; g < end; ++g) {
            if (target[g] > 0) continue;
            int nearest = -1;
            for (int d = 1; g - d >= f || g + d < end; ++d) {
                if (g - d >= f && target[g - d] > 0) {
                    nearest = g - d;
                    break;
                }
                if (g + d < end && target[g + d] > 0) {
                    nearest = g + d;
                    break;
                }
            }
            if (nearest < 0) break;  // no vowel in this stretch: it keeps espeak-ng's own pitch
            target[g] = target[nearest];
            gain[g] = gain[nearest];
        }
        f = end;
    }
    // Smooth the wanted pitch so that syllable joins glide instead of jumping: binomial weights over
    // five frames (about 10 ms either side, as the three-frame mean before), whose glides start
    // and end gently where the mean's began and stopped at a corner.
    std::vector<double> smooth(target);
    constexpr double kWeights[] = {1, 4, 6, 4, 1};
    for (int f = 0; f < int(frames.size()); ++f) {
        if (target[f] <= 0) continue;
        double sum = 0, total = 0;
        for (int d = -2; d <= 2; ++d) {
            const int g = f + d;
            if (g < 0 || g >= int(frames.size()) || target[g] <= 0) continue;
            sum += kWeights[d + 2] * std::log(target[g]);
            total += kWeights[d + 2];
        }
        smooth[f] = std::exp(sum / total);
    }
    auto frameAt = [&](int sample) {
        return std::clamp((sample + hop / 2) / hop, 0, int(frames.size()) - 1);
    };

    // Analysis marks: one per glottal period in voiced stretches, every 10 ms elsewhere. A voiced
    // stretch's first mark sits on the waveform's main peak (picked on a smoothed copy, so that
    // the two humps of a period do not take turns); each next one where the period after the last
    // mark matches the one around it best, near where the measured period puts it, to a fraction
    // of a sample. Marks that only followed the period drifted off the voice's own pulses, and
    // peaks alone move between humps as a vowel changes: both left each grain's pulse off its
    // centre by a different amount, heard (and measured) as roughness, jitter.
    std::vector<float> smoothWave(n);
    {
        float state = 0;
        const float a = float(1.0 - std::exp(-2 * M_PI * 900.0 / sampleRate));
        for (int i = 0; i < n; ++i) smoothWave[i] = state += a * (float(samples[i]) - state);
        state = 0;
        for (int i = n - 1; i >= 0; --i) smoothWave[i] = state += a * (smoothWave[i] - state);
    }
    auto peakNear = [&](int from, int to) {
        from = std::clamp(from, 0, n - 1);
        to = std::clamp(to, from, n - 1);
        int best = from;
        for (int i = from; i <= to; ++i) {
            if (smoothWave[i] > smoothWave[best]) best = i;
        }
        double at = best;
        if (best > 0 && best + 1 < n) {
            const double s0 = smoothWave[best - 1], s1 = smoothWave[best], s2 = smoothWave[best + 1];
            const double denom = s0 - 2 * s1 + s2;
            if (denom < 0) at += std::clamp(0.5 * (s0 - s2) / denom, -0.5, 0.5);
        }
        return at;
    };
    // The lag between `shortest` and `longest` at which the period after the mark `previous` looks
    // most like the period around `previous` itself (normalised cross-correlation over one period,
    // to a fraction of a sample). Marks from the waveform's peak alone wander between a period's
    // humps by a sample or more, which the output then carries as jitter.
    struct Aligned {
        double at;
        bool found;
    };
    auto alignNear = [&](double previous, double shortest, double longest, double period) -> Aligned {
        const int p = int(previous);
        const int halfWidth = std::max(2, int(period / 2));
        const int from = int(std::lround(previous + shortest));
        const int to = std::max(from + 2, int(std::lround(previous + longest)));
        if (p - halfWidth < 0 || from - halfWidth < 0 || to + halfWidth >= n)
            return {previous + period, false};
        std::vector<double> score(to - from + 1, -1.0);
        double ea = 0;
        for (int i = -halfWidth; i <= halfWidth; ++i) ea += double(samples[p + i]) * samples[p + i];
        for (int q = from; q <= to; ++q) {
            double cross = 0, eb = 0;
            for (int i = -halfWidth; i <= halfWidth; ++i) {
                cross += double(samples[p + i]) * samples[q + i];
                eb += double(samples[q + i]) * samples[q + i];
            }
            if (ea > 0 && eb > 0) score[q - from] = cross / std::sqrt(ea * eb);
        }
        int best = 0;
        for (int k = 1; k < int(score.size()); ++k) {
            if (score[k] > score[best]) best = k;
        }
        double at = from + best + (previous - p);
        if (best > 0 && best + 1 < int(score.size())) {
            const double s0 = score[best - 1], s1 = score[best], s2 = score[best + 1];
            const double denom = s0 - 2 * s1 + s2;
            if (denom < 0) at += std::clamp(0.5 * (s0 - s2) / denom, -0.5, 0.5);
        }
        return {at, true};
    };
    struct Mark {
        double at;
        double period;
        bool voiced;
    };
    std::vector<Mark> marks;
    const int unvoicedStep = hop;
    double pos = 0;
    while (pos < n) {
        const int f = frameAt(int(pos));
        if (frames[f].f0 <= 0) {
            marks.push_back({pos, double(unvoicedStep), false});
            pos += unvoicedStep;
            continue;
        }
        const double period = sampleRate / frames[f].f0;
        const bool continuing = !marks.empty() && marks.back().voiced;
        double at;
        if (!continuing) {
            at = peakNear(int(pos), int(pos + period));
        } else {
            // Where the next period looks most like the last one: a mark at the same point of
            // each period, so each grain's pulse sits at its centre.
            // The search spans the periods the frames around both marks measure, 12 % either
            // side: where espeak-ng's pitch steps between syllables the period changes by a
            // fifth within a frame, and a search around one frame's period alone cannot reach
            // the next pulse, so it lands between pulses and the output stumbles there.
            double shortest = period, longest = period;
            for (int g = std::max(0, frameAt(int(marks.back().at)) - 1);
                 g <= std::min(int(frames.size()) - 1, f + 1); ++g) {
                if (frames[g].f0 <= 0) continue;
                shortest = std::min(shortest, sampleRate / frames[g].f0);
                longest = std::max(longest, sampleRate / frames[g].f0);
            }
            const Aligned aligned = alignNear(marks.back().at, 0.88 * shortest, 1.12 * longest, period);
            if (aligned.found) {
                at = aligned.at;
            } else {
                // Too near either end of the sound to compare: within a tenth of a period of
                // where the last period puts it.
                at = peakNear(int(std::lround(pos - 0.1 * period)), int(std::lround(pos + 0.1 * period)));
                if (at <= marks.back().at + 0.5 * period) at = pos;
            }
        }
        if (at >= n) break;
        marks.push_back({at, std::max(2.0, period), true});
        pos = at + period;
    }
    if (marks.empty()) return;

    // Synthesis: grains of two analysis periods, Hann-windowed, laid at the wanted periods, at
    // fractional positions (read between samples); the grains taken are those nearest in time, so
    // the timing is kept.
    std::vector<float> out(n, 0.0f);
    auto sampleAt = [&](double x) {
        const int i = int(std::floor(x));
        if (i < 0 || i + 1 >= n) return 0.0f;
        const float t = float(x - i);
        return float(samples[i]) * (1 - t) + float(samples[i + 1]) * t;
    };
    std::size_t j = 0;
    double ts = marks.front().at;
    std::vector<std::pair<double, double>> taps;  // analysis marks and their weights in one grain
    while (ts < n) {
        while (j + 1 < marks.size() && std::abs(marks[j + 1].at - ts) <= std::abs(marks[j].at - ts)) ++j;
        const Mark& m = marks[j];
        const int f = frameAt(int(ts));
        double step = m.period;
        double scale = 1.0;
        if (m.voiced && smooth[f] > 0) {
            // The wanted pitch glides between the frames' centres: held per frame, the periods
            // would change in steps every 10 ms, itself heard (and measured) as jitter.
            const double x = ts / hop;
            const int f0 = std::clamp(int(std::floor(x)), 0, int(frames.size()) - 1);
            const int f1 = std::min(f0 + 1, int(frames.size()) - 1);
            double wanted = smooth[f];
            if (smooth[f0] > 0 && smooth[f1] > 0) {
                const double t = std::clamp(x - f0, 0.0, 1.0);
                wanted = std::exp(std::log(smooth[f0]) * (1 - t) + std::log(smooth[f1]) * t);
            }
            step = sampleRate / wanted;
            scale = std::clamp(step / m.period, 0.6, 1.4);
        }
        scale *= gain[f];
        double half = m.period;
        // Unvoiced sound keeps its own time: a grain read from the nearest 10 ms mark but laid up
        // to 5 ms away from it would repeat the last pulses of a vowel's tail as a ghost period.
        const double source = m.voiced ? m.at : ts;
        // A voiced grain is the analysis periods around the output's moment, mixed by how near
        // each is (a triangle two periods wide either side). The nearest alone changes abruptly
        // wherever the new pitch repeats or skips a period, and neighbouring output periods then
        // differ more than the voice's own do (harmonics-to-noise 2-3 dB below the plain voice's
        // on a gliding tone; the two nearest alone still left mǎ 1.3 dB below). The marks sit at
        // the same point of each period, so the periods mix without blurring the pulse.
        taps.clear();
        if (m.voiced) {
            const std::size_t a = ts >= m.at ? j : (j > 0 ? j - 1 : j);
            const std::size_t b = std::min(a + 1, marks.size() - 1);
            if (a != b && marks[a].voiced && marks[b].voiced) {
                const double alpha = std::clamp((ts - marks[a].at) / (marks[b].at - marks[a].at), 0.0, 1.0);
                half = marks[a].period * (1 - alpha) + marks[b].period * alpha;
                const double u = double(a) + alpha;
                double total = 0;
                for (int k = int(std::floor(u - kMixReach)) + 1; k <= int(std::ceil(u + kMixReach)) - 1;
                     ++k) {
                    if (k < 0 || k >= int(marks.size()) || !marks[std::size_t(k)].voiced) continue;
                    const double weight = 1 - std::abs(k - u) / kMixReach;
                    if (weight <= 0) continue;
                    taps.push_back({marks[std::size_t(k)].at, weight});
                    total += weight;
                }
                for (auto& tap : taps) tap.second /= total;
            }
        }
        if (taps.empty()) taps.push_back({source, 1.0});
        const int first = std::max(0, int(std::ceil(ts - half)));
        const int last = std::min(n - 1, int(std::floor(ts + half)));
        for (int dst = first; dst <= last; ++dst) {
            const double offset = double(dst) - ts;
            if (std::abs(offset) >= half) continue;
            const double w = 0.5 + 0.5 * std::cos(M_PI * offset / half);
            double v = 0;
            for (const auto& [at, weight] : taps) v += sampleAt(at + offset) * weight;
            out[dst] += float(v * w * scale);
        }
        ts += std::max(2.0, step);
    }
    // The re-pitched grains add up above the voice's own peaks (espeak-ng already speaks near full
    // scale): a soft knee keeps them below it, where clamping cut dozens of samples flat per sentence.
    const auto limit = [](float x) {
        constexpr float knee = 24000.0f, room = 32000.0f - knee;
        const float a = std::abs(x);
        if (a <= knee) return x;
        return std::copysign(knee + room * std::tanh((a - knee) / room), x);
    };
    for (int i = 0; i < n; ++i) samples[i] = std::int16_t(std::lround(limit(out[i])));
}

}  // namespace kit::tones
