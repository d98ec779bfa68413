// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mandarin tones a child can hear. espeak-ng's pinyin voice barely moves its pitch, so each syllable's
// voiced part is re-pitched to the standard contour of its spoken tone (pitch-synchronous overlap-add
// on the voice's own periods; the timing stays as synthesised):
//   tone 1  55   high and level        tone 2  35   rising from the middle
//   tone 3  214  low, dipping (before a pause); 21 low falling inside a phrase
//   tone 4  51   falling from the top  neutral      short, light, its height set by the tone before
// Heights are on a five-level scale from the voice's own first tone (level 5) down twelve semitones.
#include <cstdint>
#include <vector>

#include "voice/reading.h"

namespace kit::tones {

// Re-pitches `samples` in place. `unitStarts` holds the first sample of each syllable. `topHz` is the
// top of the scale (the voice's own first tone); 0 takes it from the samples' median pitch.
void shape(std::vector<std::int16_t>& samples, int sampleRate, const std::vector<int>& unitStarts,
           const std::vector<reading::Syllable>& syllables, double topHz = 0);

// espeak-ng reports each syllable a little before it is heard, often while the vowel before it still
// sounds. Each start is moved to the quietest 5 ms (the consonant, or the gap) between 20 ms before
// and 120 ms after the reported start, never past half-way to the next one.
std::vector<int> syllableStarts(const std::vector<std::int16_t>& samples, int sampleRate,
                                const std::vector<int>& reported);

// On by default. Off, the voice keeps espeak-ng's own pitch: for measuring the difference.
void setEnabled(bool enabled);
bool enabled();

// The contour of a spoken tone as heights on the five-level scale at the times 0…1 of the syllable.
double level(int spokenTone, bool beforePause, int previousTone, double time);

}  // namespace kit::tones
