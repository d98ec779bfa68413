// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

namespace audio {

constexpr std::uint32_t kTuneTempo = 479999;  // microseconds per quarter note, 125 bpm
constexpr std::uint32_t kTuneEnd = 58560;     // 30 bars and a two-beat turnaround

// The background tune: "Twinkle, Twinkle, Little Star" and a round of "Frère Jacques" arranged for
// fourteen instruments, as a format 1 Standard MIDI File (a tempo track and one track per
// channel 0..13, drums on channel 9). It is written to loop: the last half bar turns back to the
// first chord and no note sounds past the end.
std::vector<std::uint8_t> makeMainTune();

}  // namespace audio
