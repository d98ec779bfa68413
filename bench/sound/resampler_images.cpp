// SPDX-License-Identifier: GPL-3.0-or-later
// resampler-images: how far down the mirror images of the voice's 22.05 kHz speech lie once the
// kit has brought it to the device's 44.1 kHz, tone by tone, and how much full-scale speech the
// limiter lets through (none should reach full scale).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "audio/dsp.h"
#include "audio/tone_level.h"

using kit::audio::tonelevel::amplitudeAt;
using kit::audio::tonelevel::db;
using kit::audio::tonelevel::sine;

int main() {
    std::printf(
        "Mirror image of a tone, 22050 -> 44100 Hz through the kit's resampler (dB below the tone)\n");
    double worst = -1000;
    for (const double hz : {500.0, 1000.0, 2000.0, 4000.0, 6000.0, 8000.0, 9000.0, 10000.0}) {
        const std::vector<float> out = kit::audio::dsp::resample(sine(22050, 1.0, hz, 20000), 22050, 44100);
        const double level = db(amplitudeAt(out, 44100, 22050 - hz) / 20000);
        worst = std::max(worst, level);
        std::printf("  %6.0f Hz -> image at %6.0f Hz %8.1f dB\n", hz, 22050 - hz, level);
    }
    std::printf("  worst %.1f dB\n", worst);
    // A loud mix through the limiter: samples at full scale before and after.
    std::vector<float> mix(44100 * 5);
    for (std::size_t i = 0; i < mix.size(); ++i) {
        const double t = double(i) / 44100;
        mix[i] = float(30000 * std::sin(2 * M_PI * 220 * t) + 12000 * std::sin(2 * M_PI * 1320 * t));
    }
    auto fullScale = [](const std::vector<std::int16_t>& v) {
        return std::count_if(v.begin(), v.end(), [](std::int16_t s) { return s >= 32767 || s <= -32767; });
    };
    const long before = fullScale(kit::audio::dsp::toInt16(mix));
    kit::audio::dsp::limit(mix, 44100);
    const long after = fullScale(kit::audio::dsp::toInt16(mix));
    std::printf("\nA 5 s mix peaking at 42000: samples at full scale %ld without the limiter, %ld with it\n",
                before, after);
    return 0;
}
