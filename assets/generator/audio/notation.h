// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace audio {

constexpr std::uint32_t kTicksPerQuarter = 480;
constexpr std::uint32_t kTicksPerBar = 4 * kTicksPerQuarter;

struct Note {
    std::uint32_t start;   // ticks from the start of the phrase
    std::uint32_t length;  // ticks
    int key;               // MIDI key, 60 = C4
};

struct Phrase {
    std::vector<Note> notes;
    std::uint32_t length = 0;  // ticks, rests included
};

// Reads a line of music written as space-separated "pitch/duration" tokens, for example
// "C5/q E5/e F#5/e G5/h | r/q Bb4/q. A4/e+h". Pitches are a letter, optional '#' or 'b' and an
// octave (C4 is middle C); "r" is a rest. Durations are w, h, q, e, s (whole to sixteenth),
// optionally dotted, and may be tied with '+'. A '|' marks a bar line: the bar before it must
// be exactly full, which catches a miscounted bar where it was written. Throws
// std::invalid_argument naming the offending token.
Phrase parsePhrase(std::string_view text);

// Key number of a pitch name such as "C4" or "Bb3".
int keyOf(std::string_view pitch);

}  // namespace audio
