// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The samples behind playCue(), for measuring them (tests) without playing them.
#include <cstdint>
#include <vector>

#include "kit/sound.h"

namespace kit {

std::vector<std::int16_t> cueSamples(Cue cue);  // mono
int cueSampleRate();

}  // namespace kit
