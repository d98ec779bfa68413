// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Measuring the sound path with test tones, for the kit's tests and the sound bench alike: a sine,
// and the amplitude one frequency has in a signal.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kit::audio::tonelevel {

inline std::vector<std::int16_t> sine(int rate, double seconds, double hz, double amplitude) {
    std::vector<std::int16_t> s(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(std::lround(amplitude * std::sin(2 * M_PI * hz * double(i) / rate)));
    return s;
}

// Amplitude of the component at `hz` over the middle half of the signal (Hann-windowed, so that a
// strong tone leaks nothing measurable into a far-away frequency).
inline double amplitudeAt(const std::vector<float>& x, int rate, double hz) {
    const std::size_t from = x.size() / 4, count = x.size() / 2;
    double re = 0, im = 0, wsum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double w = 0.5 - 0.5 * std::cos(2 * M_PI * double(i) / double(count - 1));
        const double phase = 2 * M_PI * hz * double(from + i) / rate;
        re += w * x[from + i] * std::cos(phase);
        im += w * x[from + i] * std::sin(phase);
        wsum += w;
    }
    return 2 * std::hypot(re, im) / wsum;
}

inline double db(double ratio) { return 20 * std::log10(std::max(ratio, 1e-12)); }

}  // namespace kit::audio::tonelevel
