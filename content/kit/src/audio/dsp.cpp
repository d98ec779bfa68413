// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/dsp.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include <soxr.h>

namespace kit::audio::dsp {

std::vector<float> resample(const std::vector<std::int16_t>& mono, int fromRate, int toRate) {
    if (mono.empty() || fromRate <= 0 || toRate <= 0) return {};
    if (fromRate == toRate) return std::vector<float>(mono.begin(), mono.end());
    // One call over the whole sound: libsoxr flushes its filter at the end, so the tail is complete.
    const double ratio = double(toRate) / double(fromRate);
    std::vector<float> out(std::size_t(std::ceil(double(mono.size()) * ratio)) + 16);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_INT16_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    std::size_t done = 0;
    const soxr_error_t error = soxr_oneshot(fromRate, toRate, 1, mono.data(), mono.size(), nullptr,
                                            out.data(), out.size(), &done, &io, &quality, nullptr);
    if (error) return {};
    out.resize(done);
    // libsoxr's samples are on the int16 scale's unit (±1); the kit works on the 16-bit scale.
    for (float& s : out) s *= 32768.0f;
    return out;
}

void limit(std::vector<float>& x, int sampleRate, float ceiling) {
    const int n = int(x.size());
    if (n == 0 || ceiling <= 0) return;
    const int ahead = std::max(1, sampleRate * 15 / 10000);  // 1.5 ms
    // The gain each sample needs by itself.
    std::vector<float> need(n);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        const float a = std::abs(x[i]);
        need[i] = a > ceiling ? ceiling / a : 1.0f;
        any = any || need[i] < 1.0f;
    }
    if (!any) return;
    // The least gain needed from here to `ahead` samples on (a running minimum, one pass) ...
    std::vector<float> least(n);
    std::deque<int> window;
    for (int i = n - 1; i >= 0; --i) {
        while (!window.empty() && need[window.back()] >= need[i]) window.pop_back();
        window.push_back(i);
        while (window.front() > i + ahead) window.pop_front();
        least[i] = need[window.front()];
    }
    // ... averaged over the `ahead` samples before: the gain glides down and still reaches each
    // peak's own need at the peak (every term of its average is at most that need) ...
    std::vector<float> gain(n);
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += least[i];
        if (i > ahead) sum -= least[i - ahead - 1];
        const int count = std::min(i, ahead) + 1;
        gain[i] = float(sum / count);
    }
    // ... and comes back slowly after it, never above what the signal allows.
    const float release = 1.0f - std::exp(-1.0f / (0.060f * float(sampleRate)));
    float g = 1.0f;
    for (int i = 0; i < n; ++i) {
        g = std::min(gain[i], g + (1.0f - g) * release);
        x[i] *= g;
        // Rounding of the average may leave a hair above; the guarantee is exact.
        if (std::abs(x[i]) > ceiling) x[i] = std::copysign(ceiling, x[i]);
    }
}

std::vector<std::int16_t> toInt16(const std::vector<float>& samples) {
    std::vector<std::int16_t> out(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        out[i] = std::int16_t(std::clamp(std::lround(samples[i]), -32768L, 32767L));
    return out;
}

}  // namespace kit::audio::dsp
