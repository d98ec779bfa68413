// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace audio {

// One track of a Standard MIDI File, collected as timed events in any order and serialised sorted
// by time. At equal times note-offs come before everything else and note-ons after everything
// else, so a repeated note is released before it is struck again and a program or controller
// change set at a note's tick already applies to it.
class MidiTrack {
public:
    void name(const std::string& text);
    void tempo(std::uint32_t microsecondsPerQuarter);
    void timeSignature(int numerator, int denominatorPower, int clocksPerClick, int thirtySecondsPerQuarter);
    void program(std::uint32_t tick, int channel, int program);
    void control(std::uint32_t tick, int channel, int controller, int value);
    // Adds a note-on at `tick` and its note-off `length` ticks later.
    void note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity);

    // The track chunk ("MTrk" and its body), closed by End of Track at `endTick`. Every event
    // must lie at or before `endTick`.
    std::vector<std::uint8_t> chunk(std::uint32_t endTick) const;

    std::uint32_t lastTick() const;

private:
    enum class Rank { Off = 0, Meta = 1, Setup = 2, On = 3 };
    struct Event {
        std::uint32_t tick;
        Rank rank;
        std::uint32_t sequence;
        std::vector<std::uint8_t> bytes;
    };
    void add(std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes);
    std::vector<Event> m_events;
};

// Appends `value` as a MIDI variable-length quantity (7 bits a byte, most significant first).
void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value);

// A format 1 file: the header chunk followed by each track's chunk, all ending at `endTick`.
std::vector<std::uint8_t> writeMidiFile(const std::vector<MidiTrack>& tracks, std::uint16_t division,
                                        std::uint32_t endTick);

}  // namespace audio
