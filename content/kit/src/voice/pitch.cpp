// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/pitch.h"

#include <algorithm>
#include <cmath>

namespace kit::pitch {

namespace {

// YIN's absolute threshold on the normalised difference: the first dip below it is the period. Where
// none is that clear (a fast glide changes the period within the window) the deepest dip still counts
// if it is below kLooseThreshold; noise stays near 1.
constexpr double kThreshold = 0.2;
constexpr double kLooseThreshold = 0.5;
constexpr double kSilence = 250.0;  // RMS (of 32768) below which a frame is not voiced

double semitones(double hz, double reference) { return 12.0 * std::log2(hz / reference); }

}  // namespace

std::vector<Frame> track(const std::int16_t* x, int count, int sampleRate, int hop, double minHz,
                         double maxHz) {
    std::vector<Frame> frames;
    // The search runs at half the rate (a two-tap average is low-pass enough for voices under
    // 600 Hz): four times less work, and the interpolated dip keeps the period finer than a sample.
    const int rate = sampleRate / 2;
    const int half = count / 2;
    std::vector<float> y(half);
    for (int i = 0; i < half; ++i) y[i] = 0.5f * (float(x[2 * i]) + float(x[2 * i + 1]));
    const int window = rate / 50;  // 20 ms
    const int minTau = std::max(2, int(rate / maxHz));
    const int maxTau = int(rate / minHz) + 1;
    std::vector<double> d(maxTau + 2);
    std::vector<float> buf(window + maxTau + 8);
    for (int centre = 0; centre < count; centre += hop) {
        Frame frame;
        frame.centre = centre;
        const int start = centre / 2 - (window + maxTau) / 2;
        double energy = 0;
        for (int i = 0; i < int(buf.size()); ++i) {
            const int at = start + i;
            buf[i] = (at >= 0 && at < half) ? y[at] : 0.0f;
        }
        for (int i = 0; i < window; ++i) energy += double(buf[i]) * buf[i];
        const double rms = std::sqrt(energy / window);
        if (rms >= kSilence) {
            d[0] = 1;
            double running = 0;
            int found = -1;
            for (int tau = 1; tau <= maxTau + 1; ++tau) {
                // Eight independent sums, so that the compiler can keep them in vector lanes.
                float lanes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
                const float* a = buf.data();
                const float* b = buf.data() + tau;
                int i = 0;
                for (; i + 8 <= window; i += 8) {
                    for (int l = 0; l < 8; ++l) {
                        const float diff = a[i + l] - b[i + l];
                        lanes[l] += diff * diff;
                    }
                }
                float sum = 0;
                for (; i < window; ++i) sum += (a[i] - b[i]) * (a[i] - b[i]);
                for (float lane : lanes) sum += lane;
                running += sum;
                d[tau] = running > 0 ? sum * tau / running : 1;
            }
            for (int tau = minTau; tau <= maxTau; ++tau) {
                if (d[tau] < kThreshold) {
                    while (tau + 1 <= maxTau && d[tau + 1] < d[tau]) ++tau;
                    found = tau;
                    break;
                }
            }
            if (found < 0) {
                int deepest = minTau;
                for (int tau = minTau; tau <= maxTau; ++tau) {
                    if (d[tau] < d[deepest]) deepest = tau;
                }
                if (d[deepest] < kLooseThreshold) found = deepest;
            }
            if (found > 0) {
                // Parabolic interpolation around the dip for a period finer than a sample.
                double tau = found;
                const double s0 = d[found - 1], s1 = d[found], s2 = d[found + 1];
                const double denom = s0 - 2 * s1 + s2;
                if (std::abs(denom) > 1e-12) tau += std::clamp(0.5 * (s0 - s2) / denom, -1.0, 1.0);
                frame.f0 = rate / tau;
            }
        }
        frames.push_back(frame);
    }
    // A lone voiced frame between unvoiced ones is noise. An octave error (the period doubled or
    // halved, common on close vowels like i and u) is set right against the median of its
    // neighbourhood; a frame still far from it is dropped.
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        if (frames[i].f0 > 0 && frames[i - 1].f0 == 0 && frames[i + 1].f0 == 0) frames[i].f0 = 0;
    }
    std::vector<double> raw;
    for (const Frame& f : frames) raw.push_back(f.f0);
    constexpr int kReach = 8;
    for (int i = 0; i < int(frames.size()); ++i) {
        if (raw[i] <= 0) continue;
        std::vector<double> around;
        for (int k = std::max(0, i - kReach); k <= std::min(int(frames.size()) - 1, i + kReach); ++k) {
            if (raw[k] > 0) around.push_back(raw[k]);
        }
        std::nth_element(around.begin(), around.begin() + around.size() / 2, around.end());
        const double median = around[around.size() / 2];
        double f0 = raw[i];
        // Within 40 ms either side a voice moves a few semitones at most.
        if (std::abs(semitones(f0, median)) > 4) {
            if (std::abs(semitones(f0 * 2, median)) < 4) {
                f0 *= 2;
            } else if (std::abs(semitones(f0 / 2, median)) < 4) {
                f0 /= 2;
            } else {
                f0 = 0;
            }
        }
        frames[i].f0 = f0;
    }
    return frames;
}

const char* name(Contour contour) {
    switch (contour) {
        case Contour::Level:
            return "level";
        case Contour::Rising:
            return "rising";
        case Contour::Dipping:
            return "dipping";
        case Contour::LowFalling:
            return "low-falling";
        case Contour::Falling:
            return "falling";
        case Contour::Unvoiced:
            return "unvoiced";
    }
    return "?";
}

double medianF0(const std::vector<Frame>& frames) {
    std::vector<double> voiced;
    for (const Frame& f : frames) {
        if (f.f0 > 0) voiced.push_back(f.f0);
    }
    if (voiced.empty()) return 0;
    std::nth_element(voiced.begin(), voiced.begin() + voiced.size() / 2, voiced.end());
    return voiced[voiced.size() / 2];
}

std::pair<int, int> nucleus(const std::vector<Frame>& frames, int begin, int end) {
    // Runs of voiced frames, bridging gaps of up to kBridge frames (a tracker dropout, not a consonant).
    constexpr int kBridge = 2;
    std::pair<int, int> best{-1, -1};
    int runStart = -1, lastVoiced = -1;
    auto close = [&] {
        if (runStart >= 0 && (best.first < 0 || lastVoiced - runStart > best.second - best.first))
            best = {runStart, lastVoiced};
        runStart = -1;
    };
    for (int f = 0; f < int(frames.size()); ++f) {
        if (frames[f].centre < begin || frames[f].centre >= end) continue;
        if (frames[f].f0 <= 0) continue;
        if (runStart >= 0 && f - lastVoiced > kBridge + 1) close();
        if (runStart < 0) runStart = f;
        lastVoiced = f;
    }
    close();
    return best;
}

Shape measure(const std::vector<Frame>& frames, int begin, int end, double referenceHz) {
    // The utterance's span: its 5th and 95th percentiles of pitch.
    std::vector<double> all;
    for (const Frame& f : frames) {
        if (f.f0 > 0) all.push_back(semitones(f.f0, referenceHz));
    }
    std::sort(all.begin(), all.end());
    const double bottomSt = all.empty() ? 0 : all[all.size() * 5 / 100];
    const double topSt = all.empty() ? 0 : all[std::min(all.size() - 1, all.size() * 95 / 100)];
    Shape shape;
    std::vector<double> st;
    const auto [first, last] = nucleus(frames, begin, end);
    for (int f = first; f >= 0 && f <= last; ++f) {
        if (frames[f].f0 > 0) st.push_back(semitones(frames[f].f0, referenceHz));
    }
    shape.voicedFrames = int(st.size());
    if (st.size() < 4 || referenceHz <= 0) return shape;
    // The edges of a voiced stretch carry the glide in from the consonant and out to the next
    // syllable: the tone is judged on the middle 80 %.
    const std::size_t trim = st.size() / 10;
    std::vector<double> core(st.begin() + trim, st.end() - trim);
    // Three-point median against single-frame errors.
    std::vector<double> smooth(core);
    for (std::size_t i = 1; i + 1 < core.size(); ++i) {
        double a = core[i - 1], b = core[i], c = core[i + 1];
        smooth[i] = std::max(std::min(a, b), std::min(std::max(a, b), c));
    }
    const std::size_t n = smooth.size();
    const std::size_t edge = std::max<std::size_t>(1, n / 5);
    double start = 0, finish = 0;
    for (std::size_t i = 0; i < edge; ++i) start += smooth[i];
    for (std::size_t i = n - edge; i < n; ++i) finish += smooth[i];
    start /= edge;
    finish /= edge;
    const auto [lo, hi] = std::minmax_element(smooth.begin(), smooth.end());
    shape.startSt = start;
    shape.endSt = finish;
    shape.minSt = *lo;
    shape.maxSt = *hi;
    shape.rangeSt = *hi - *lo;
    const double lowAt = double(lo - smooth.begin()) / double(n - 1);
    // The start's height on the speaker's five-level scale for this utterance (0 bottom … 5 top).
    const double span = std::max(1.0, topSt - bottomSt);
    const double startT = 5.0 * (start - bottomSt) / span;
    shape.startLevel = startT;
    constexpr double kMove = 1.5;  // semitones: less than this is heard as level
    if (shape.rangeSt < 2.0) {
        shape.contour = Contour::Level;
    } else if (start - *lo >= kMove && finish - *lo >= kMove && lowAt > 0.15 && lowAt < 0.85) {
        shape.contour = Contour::Dipping;
    } else if (finish - start >= kMove) {
        shape.contour = Contour::Rising;
    } else if (start - finish >= kMove) {
        shape.contour = startT < 2.5 ? Contour::LowFalling : Contour::Falling;
    } else {
        shape.contour = Contour::Level;
    }
    return shape;
}

}  // namespace kit::pitch
