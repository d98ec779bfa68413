// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The signal steps between a sound the kit made (speech at the synthesiser's rate, cues, tunes) and
// the device: a band-limited resampler, so the synthesiser's 22.05 kHz speech leaves no mirror images
// above its band, and a peak limiter, so that loud speech is held below full scale instead of being
// clipped into a crackle.
#include <cstdint>
#include <vector>

namespace kit::audio::dsp {

// Mono PCM from `fromRate` to `toRate` (any rates), through libsoxr at high quality (images and
// aliases more than 100 dB down). Equal rates give the samples back unchanged, as floats.
std::vector<float> resample(const std::vector<std::int16_t>& mono, int fromRate, int toRate);

// Full scale of the device's 16-bit samples, and the level the limiter holds peaks at (−1 dBFS):
// a little room for a cue or the ducked music on top.
inline constexpr float kFullScale = 32767.0f;
inline constexpr float kCeiling = 0.891f * kFullScale;

// A look-ahead peak limiter, in place: every sample ends at or below `ceiling` in magnitude, sound
// below it is left exactly as it was. The gain falls smoothly over 1.5 ms before a peak (no click)
// and comes back over about 60 ms.
void limit(std::vector<float>& samples, int sampleRate, float ceiling = kCeiling);

// Rounded and clamped to 16 bits.
std::vector<std::int16_t> toInt16(const std::vector<float>& samples);

}  // namespace kit::audio::dsp
