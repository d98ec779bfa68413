// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace audio {
namespace {

void putTag(std::vector<std::uint8_t>& out, std::string_view tag) {
    out.insert(out.end(), tag.begin(), tag.end());
}

void putLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A small deterministic generator, so that running the generator twice gives the same bytes.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed ? seed : 1) {}
    double uniform() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<double>(m_state) / 4294967296.0;
    }

private:
    std::uint32_t m_state;
};

}  // namespace

std::vector<std::uint8_t> encodeWav8(const std::vector<double>& signal, int sampleRate, std::uint32_t seed) {
    const auto dataBytes = static_cast<std::uint32_t>(signal.size());
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    putLe(out, 36 + dataBytes, 4);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLe(out, static_cast<std::uint32_t>(sampleRate), 4);  // byte rate: one byte per sample
    putLe(out, 1, 2);                                       // block align
    putLe(out, 8, 2);
    putTag(out, "data");
    putLe(out, dataBytes, 4);

    // Dither only where the sound is: it fades in over the first few milliseconds in which the
    // signal reaches half a step, stays at full strength while the sound is clearly audible
    // (below that an undithered tail turns into a buzz of harmonics), and tapers away before the
    // signal falls under half a step for good, so that the file begins and ends in exact silence.
    constexpr double kStep = 1.0 / 128.0;
    std::size_t audibleBegin = signal.size();
    std::size_t audibleEnd = 0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        if (std::abs(signal[i]) < 0.5 * kStep) continue;
        audibleBegin = std::min(audibleBegin, i);
        audibleEnd = i + 1;
    }
    const double taper = 0.010 * sampleRate;
    Noise noise(seed);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const bool inside = i >= audibleBegin && i < audibleEnd;
        const double room = inside ? static_cast<double>(std::min(i - audibleBegin, audibleEnd - i)) : 0.0;
        const double gate = std::clamp(room / taper, 0.0, 1.0);
        const double dither = (noise.uniform() - noise.uniform()) * gate;
        const double level = 128.0 + signal[i] * 128.0 + dither;
        out.push_back(static_cast<std::uint8_t>(std::clamp(std::lround(level), 0L, 255L)));
    }
    return out;
}

}  // namespace audio
