// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Songs sung by the voice: espeak-ng cannot sing, but each syllable it says, re-pitched to its note and
// stretched or squeezed to the note's length, is a sung note. Re-pitching is pitch-synchronous
// overlap-add on the voice's own periods (grains two periods long, laid at the note's period); the
// time map stretches the syllable's voiced part. Used by the alphabet song and the song activities.
#include <cstdint>
#include <functional>
#include <vector>

#include "kit/sound.h"

namespace kit {

// MIDI note number to Hz (A4 = 69 = 440 Hz).
double noteHz(int midi);

// `source` (one spoken syllable or word, mono) re-pitched to `hz` and made `samples` long.
std::vector<std::int16_t> singNote(const std::vector<std::int16_t>& source, int sampleRate, double hz,
                                   int samples);

// Where each melody note of `tune` starts and how long it lasts, in samples at `sampleRate`.
struct NoteSpan {
    int start, length;
};
std::vector<NoteSpan> noteSpans(const Tune& tune, int sampleRate);

// The whole song: on every melody note with a lyric, lyric `n` said by `say(n)` and sung at the note's
// pitch moved by `transpose` semitones (the voice sings an octave below the piano's melody). Silence
// between the sung notes and on notes without a lyric. 22050 Hz.
Pcm singTune(const Tune& tune, int transpose, const std::function<Pcm(int lyric)>& say);

}  // namespace kit
