#pragma once

#include <vector>

namespace audio {

constexpr int kEffectRate = 44100;

// The hover cue: a soft rising two-note "bling", 9083 samples (0.206 s) at 44100 Hz.
std::vector<double> makeHoverSound();

// The switch click: a soft wooden "tock" with a short tonal tail, 15786 samples (0.358 s).
std::vector<double> makeClickSound();

}  // namespace audio
