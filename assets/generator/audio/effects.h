// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

constexpr int kEffectRate = 44100;
// Dither seeds: fixed, so that the generator makes the same bytes on every run.
constexpr std::uint32_t kClickSeed = 0x1c1c;
constexpr std::uint32_t kHoverSeed = 0x40e7;

// The hover cue: a soft rising two-note "bling", 9083 samples (0.206 s) at 44100 Hz.
std::vector<double> makeHoverSound();

// The switch click: a soft wooden "tock" with a short tonal tail, 15786 samples (0.358 s).
std::vector<double> makeClickSound();

}  // namespace audio
