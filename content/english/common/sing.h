// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The alphabet song sung by the voice: espeak-ng cannot sing, but each letter name it says, re-pitched
// to its note and stretched or squeezed to the note's length, is a sung note. Re-pitching is
// pitch-synchronous overlap-add on the voice's own periods (grains two periods long, laid at the
// note's period); the time map stretches the whole letter evenly.
#include <kit/sound.h>
#include <kit/voice.h>

#include <functional>
#include <vector>

namespace yyxxs {

// MIDI note number to Hz (A4 = 69 = 440 Hz).
double noteHz(int midi);

// `source` (one spoken syllable or word, mono) re-pitched to `hz` and made `samples` long.
std::vector<std::int16_t> singNote(const std::vector<std::int16_t>& source, int sampleRate, double hz,
                                   int samples);

// Where each melody note of `tune` starts and how long it lasts, in samples at `sampleRate`.
struct NoteSpan {
    int start, length;
};
std::vector<NoteSpan> noteSpans(const kit::Tune& tune, int sampleRate);

// The whole song: on every melody note with a lyric, lyric `n` said by `say(n)` and sung at the note's
// pitch moved by `transpose` semitones (the voice sings an octave below the piano's melody). Silence
// between the sung notes and on notes without a lyric.
kit::Pcm singTune(const kit::Tune& tune, int transpose, const std::function<kit::Pcm(int lyric)>& say);

// The alphabet song's voice part: the letter names said by the kit's voice.
kit::Pcm singAlphabet(const kit::Tune& tune);
inline constexpr int kAlphabetTranspose = -12;

}  // namespace yyxxs
