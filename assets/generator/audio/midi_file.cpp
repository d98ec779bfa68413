// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi_file.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace audio {
namespace {

void putBe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint8_t dataByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 127)); }

std::uint8_t status(int kind, int channel) { return static_cast<std::uint8_t>(kind | (channel & 0x0F)); }

}  // namespace

void putVarLen(std::vector<std::uint8_t>& out, std::uint32_t value) {
    if (value > 0x0FFFFFFF) throw std::out_of_range("MIDI variable-length quantity above 28 bits");
    std::uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
    } while (value != 0);
    while (count > 1) out.push_back(static_cast<std::uint8_t>(groups[--count] | 0x80));
    out.push_back(groups[0]);
}

void MidiTrack::add(std::uint32_t tick, Rank rank, std::vector<std::uint8_t> bytes) {
    m_events.push_back({tick, rank, static_cast<std::uint32_t>(m_events.size()), std::move(bytes)});
}

void MidiTrack::name(const std::string& text) {
    std::vector<std::uint8_t> bytes = {0xFF, 0x03};
    putVarLen(bytes, static_cast<std::uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    add(0, Rank::Meta, std::move(bytes));
}

void MidiTrack::tempo(std::uint32_t microsecondsPerQuarter) {
    std::vector<std::uint8_t> bytes = {0xFF, 0x51, 0x03};
    putBe(bytes, microsecondsPerQuarter, 3);
    add(0, Rank::Meta, std::move(bytes));
}

void MidiTrack::timeSignature(int numerator, int denominatorPower, int clocksPerClick,
                              int thirtySecondsPerQuarter) {
    add(0, Rank::Meta,
        {0xFF, 0x58, 0x04, static_cast<std::uint8_t>(numerator), static_cast<std::uint8_t>(denominatorPower),
         static_cast<std::uint8_t>(clocksPerClick), static_cast<std::uint8_t>(thirtySecondsPerQuarter)});
}

void MidiTrack::program(std::uint32_t tick, int channel, int program) {
    add(tick, Rank::Setup, {status(0xC0, channel), dataByte(program)});
}

void MidiTrack::control(std::uint32_t tick, int channel, int controller, int value) {
    add(tick, Rank::Setup, {status(0xB0, channel), dataByte(controller), dataByte(value)});
}

void MidiTrack::note(std::uint32_t tick, std::uint32_t length, int channel, int key, int velocity) {
    if (length == 0) throw std::invalid_argument("MIDI note of zero length");
    add(tick, Rank::On, {status(0x90, channel), dataByte(key), dataByte(std::max(velocity, 1))});
    // A note-on of velocity 0 is the usual note-off; it lets the whole track share one status.
    add(tick + length, Rank::Off, {status(0x90, channel), dataByte(key), 0});
}

std::uint32_t MidiTrack::lastTick() const {
    std::uint32_t last = 0;
    for (const Event& e : m_events) last = std::max(last, e.tick);
    return last;
}

std::vector<std::uint8_t> MidiTrack::chunk(std::uint32_t endTick) const {
    if (lastTick() > endTick) throw std::logic_error("MIDI event after the end of its track");
    std::vector<const Event*> order;
    for (const Event& e : m_events) order.push_back(&e);
    std::sort(order.begin(), order.end(), [](const Event* a, const Event* b) {
        if (a->tick != b->tick) return a->tick < b->tick;
        if (a->rank != b->rank) return a->rank < b->rank;
        return a->sequence < b->sequence;
    });

    // A second note-on of a key that is still sounding would be cut short by the first one's
    // note-off; that is always a slip in the arrangement, so it stops the generator.
    int sounding[16][128] = {};
    for (const Event* e : order) {
        if ((e->bytes.front() & 0xF0) != 0x90) continue;
        int& count = sounding[e->bytes[0] & 0x0F][e->bytes[1]];
        count += e->rank == Rank::On ? 1 : -1;
        if (count > 1)
            throw std::logic_error("overlapping notes of one key at tick " + std::to_string(e->tick));
    }

    std::vector<std::uint8_t> body;
    std::uint32_t now = 0;
    std::uint8_t runningStatus = 0;
    for (const Event* e : order) {
        putVarLen(body, e->tick - now);
        now = e->tick;
        const std::uint8_t first = e->bytes.front();
        if (first == 0xFF) {
            // Meta events cancel running status for readers that follow the letter of the format.
            runningStatus = 0;
            body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        } else if (first == runningStatus) {
            body.insert(body.end(), e->bytes.begin() + 1, e->bytes.end());
        } else {
            runningStatus = first;
            body.insert(body.end(), e->bytes.begin(), e->bytes.end());
        }
    }
    putVarLen(body, endTick - now);
    body.insert(body.end(), {0xFF, 0x2F, 0x00});

    std::vector<std::uint8_t> out = {'M', 'T', 'r', 'k'};
    putBe(out, static_cast<std::uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> writeMidiFile(const std::vector<MidiTrack>& tracks, std::uint16_t division,
                                        std::uint32_t endTick) {
    std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd'};
    putBe(out, 6, 4);
    putBe(out, 1, 2);  // format 1: simultaneous tracks
    putBe(out, static_cast<std::uint32_t>(tracks.size()), 2);
    putBe(out, division, 2);
    for (const MidiTrack& track : tracks) {
        const std::vector<std::uint8_t> chunk = track.chunk(endTick);
        out.insert(out.end(), chunk.begin(), chunk.end());
    }
    return out;
}

}  // namespace audio
