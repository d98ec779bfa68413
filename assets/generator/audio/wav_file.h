// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

// Turns a mono signal in [-1, 1] into a complete RIFF/WAVE file: PCM, one channel, 8-bit unsigned
// samples (128 is silence) behind the canonical 44-byte header. Quantisation uses triangular dither
// while the signal is audible and none once it has faded out, so a sound ends in true silence
// instead of a bed of hiss. An odd sample count gets no pad byte: the data chunk is the last one,
// so readers do not need it, and the file stays exactly 44 bytes longer than its samples.
std::vector<std::uint8_t> encodeWav8(const std::vector<double>& signal, int sampleRate, std::uint32_t seed);

}  // namespace audio
