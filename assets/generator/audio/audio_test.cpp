// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the sound generator: its file writers on known values, and the sounds it makes
// against the formats the program's players are built for.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects.h"
#include "midi_file.h"
#include "notation.h"
#include "tune.h"
#include "wav_file.h"

namespace audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(MidiWriter, VariableLengthQuantities) {
    // The examples every MIDI reader is written against.
    const std::vector<std::pair<std::uint32_t, Bytes>> cases = {
        {0x00, {0x00}},
        {0x40, {0x40}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x4000, {0x81, 0x80, 0x00}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x200000, {0x81, 0x80, 0x80, 0x00}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        Bytes out;
        putVarLen(out, value);
        EXPECT_EQ(out, expected);
    }
    Bytes out;
    EXPECT_THROW(putVarLen(out, 0x10000000), std::out_of_range);
}

TEST(MidiWriter, RepeatedNoteIsReleasedBeforeItIsStruckAgain) {
    MidiTrack track;
    track.note(0, 480, 3, 60, 100);
    track.note(480, 480, 3, 60, 90);
    track.program(480, 3, 5);
    const Bytes chunk = track.chunk(960);
    // At tick 480: the first note's release, the program change, then the new note; running
    // status resumes after the program change with a fresh status byte.
    const Bytes body = {0x00, 0x93, 60,   100,  // on
                        0x83, 0x60, 60,   0,    // off, running status
                        0x00, 0xC3, 5,          // program
                        0x00, 0x93, 60,   90,   // on
                        0x83, 0x60, 60,   0,    // off
                        0x00, 0xFF, 0x2F, 0x00};
    ASSERT_EQ(chunk.size(), 8 + body.size());
    EXPECT_EQ(Bytes(chunk.begin() + 8, chunk.end()), body);
}

TEST(MidiWriter, RejectsArrangementSlips) {
    MidiTrack overlapping;
    overlapping.note(0, 600, 0, 64, 80);
    overlapping.note(480, 240, 0, 64, 80);
    EXPECT_THROW(overlapping.chunk(960), std::logic_error);

    MidiTrack tooLong;
    tooLong.note(900, 120, 0, 64, 80);
    EXPECT_THROW(tooLong.chunk(960), std::logic_error);
}

TEST(Notation, ReadsPitchesDurationsAndBars) {
    const Phrase p = parsePhrase("C4/q F#4/e Bb3/e r/h | G5/q. A0/e+h |");
    EXPECT_EQ(p.length, 2 * kTicksPerBar);
    ASSERT_EQ(p.notes.size(), 5u);
    const std::vector<Note> expected = {
        {0, 480, 60}, {480, 240, 66}, {720, 240, 58}, {1920, 720, 79}, {2640, 1200, 21}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(p.notes[i].start, expected[i].start);
        EXPECT_EQ(p.notes[i].length, expected[i].length);
        EXPECT_EQ(p.notes[i].key, expected[i].key);
    }
}

TEST(Notation, RejectsMistakes) {
    for (const char* text : {"C4/q C4/q C4/q |", "C4/q C4/q C4/q C4/q C4/q |", "H4/q", "C4/x", "C4", "C/q",
                             "C4/q..", "C4/+q", "Cb/q"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(parsePhrase(text), std::invalid_argument);
    }
}

// A Standard MIDI File read back into what the tune promises.
struct TrackSummary {
    std::vector<int> channels;
    std::uint32_t end = 0;
    std::uint32_t firstOn = UINT32_MAX;
    std::uint32_t lastOff = 0;
    int notes = 0;
    bool allReleased = true;
    std::vector<std::uint32_t> tempos;
};

std::uint32_t readVarLen(const Bytes& b, std::size_t& i) {
    std::uint32_t value = 0;
    std::uint8_t c;
    do {
        c = b.at(i++);
        value = (value << 7) | (c & 0x7F);
    } while (c & 0x80);
    return value;
}

std::uint32_t readBe(const Bytes& b, std::size_t at, int bytes) {
    std::uint32_t value = 0;
    for (int k = 0; k < bytes; ++k) value = (value << 8) | b.at(at + k);
    return value;
}

std::vector<TrackSummary> readTracks(const Bytes& b, int& format, int& division) {
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    format = static_cast<int>(readBe(b, 8, 2));
    const auto count = readBe(b, 10, 2);
    division = static_cast<int>(readBe(b, 12, 2));
    std::vector<TrackSummary> tracks;
    std::size_t i = 14;
    for (std::uint32_t t = 0; t < count; ++t) {
        EXPECT_EQ(std::string(b.begin() + i, b.begin() + i + 4), "MTrk");
        const std::size_t end = i + 8 + readBe(b, i + 4, 4);
        i += 8;
        TrackSummary s;
        std::uint32_t now = 0;
        std::uint8_t running = 0;
        std::map<int, int> sounding;
        while (i < end) {
            now += readVarLen(b, i);
            std::uint8_t status = b.at(i);
            if (status == 0xFF) {
                const std::uint8_t type = b.at(i + 1);
                i += 2;
                const std::uint32_t length = readVarLen(b, i);
                if (type == 0x51) s.tempos.push_back(readBe(b, i, 3));
                if (type == 0x2F) s.end = now;
                i += length;
                running = 0;
                continue;
            }
            if (status & 0x80)
                ++i;
            else
                status = running;
            running = status;
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            if (std::find(s.channels.begin(), s.channels.end(), channel) == s.channels.end())
                s.channels.push_back(channel);
            if (kind == 0x80 || kind == 0x90) {
                const int key = b.at(i), velocity = b.at(i + 1);
                if (kind == 0x90 && velocity > 0) {
                    ++sounding[key];
                    ++s.notes;
                    s.firstOn = std::min(s.firstOn, now);
                } else {
                    --sounding[key];
                    s.lastOff = std::max(s.lastOff, now);
                }
            }
            i += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
        }
        EXPECT_EQ(i, end);
        for (auto [key, n] : sounding) s.allReleased = s.allReleased && n == 0;
        tracks.push_back(s);
    }
    EXPECT_EQ(i, b.size());
    return tracks;
}

TEST(MainTune, LoopsAsOneFormatOneFileOfFifteenTracks) {
    int format = 0, division = 0;
    const std::vector<TrackSummary> tracks = readTracks(makeMainTune(), format, division);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(division, 480);
    ASSERT_EQ(tracks.size(), 15u);
    EXPECT_EQ(tracks[0].tempos, std::vector<std::uint32_t>{479999});
    EXPECT_TRUE(tracks[0].channels.empty());

    std::uint32_t firstNote = UINT32_MAX, lastRelease = 0;
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        SCOPED_TRACE(t);
        const TrackSummary& s = tracks[t];
        EXPECT_EQ(s.end, 58560u);
        if (t == 0) continue;
        EXPECT_EQ(s.channels, std::vector<int>{static_cast<int>(t) - 1});
        EXPECT_GT(s.notes, 0);
        EXPECT_TRUE(s.allReleased);
        EXPECT_LE(s.lastOff, 58560u);
        firstNote = std::min(firstNote, s.firstOn);
        lastRelease = std::max(lastRelease, s.lastOff);
    }
    // No silence on either side of the loop point.
    EXPECT_EQ(firstNote, 0u);
    EXPECT_EQ(lastRelease, 58560u);
}

struct Effect {
    const char* name;
    std::vector<double> (*make)();
    std::size_t samples;
};

TEST(SoundEffects, AreShortQuietCleanWaves) {
    const std::vector<std::pair<Effect, std::uint32_t>> cases = {
        {{"click", makeClickSound, 15786}, kClickSeed},
        {{"click", makeClickSound, 15786}, 7},
        {{"hover", makeHoverSound, 9083}, kHoverSeed},
        {{"hover", makeHoverSound, 9083}, 12345}};
    for (const auto& [e, seed] : cases) {
        SCOPED_TRACE(std::string(e.name) + " seed " + std::to_string(seed));
        const Bytes wav = encodeWav8(e.make(), kEffectRate, seed);
        ASSERT_EQ(wav.size(), 44 + e.samples);
        EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
        EXPECT_EQ(std::string(wav.begin() + 8, wav.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(std::string(wav.begin() + 36, wav.begin() + 40), "data");
        auto le = [&](std::size_t at, int bytes) {
            std::uint32_t v = 0;
            for (int k = bytes - 1; k >= 0; --k) v = (v << 8) | wav[at + k];
            return v;
        };
        EXPECT_EQ(le(4, 4), wav.size() - 8);
        EXPECT_EQ(le(16, 4), 16u);
        EXPECT_EQ(le(20, 2), 1u);  // PCM
        EXPECT_EQ(le(22, 2), 1u);  // mono
        EXPECT_EQ(le(24, 4), 44100u);
        EXPECT_EQ(le(28, 4), 44100u);
        EXPECT_EQ(le(32, 2), 1u);
        EXPECT_EQ(le(34, 2), 8u);
        EXPECT_EQ(le(40, 4), e.samples);

        const Bytes samples(wav.begin() + 44, wav.end());
        int peak = 0;
        double sum = 0;
        for (std::uint8_t s : samples) {
            peak = std::max(peak, std::abs(s - 128));
            sum += s - 128;
        }
        // About -6 dBFS: half of full scale, with a step of dither either way.
        EXPECT_GE(peak, 62);
        EXPECT_LE(peak, 66);
        EXPECT_LT(std::abs(sum / static_cast<double>(samples.size())), 0.1);  // no DC offset
        // Silent at both ends, so starting or cutting the sound makes no click.
        for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(samples[i], 128) << i;
        for (std::size_t i = samples.size() - 100; i < samples.size(); ++i) EXPECT_EQ(samples[i], 128) << i;
    }
}

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The program embeds the committed files, not the generator's output: a change to the generator
// that was not followed by running it would ship stale sounds.
TEST(CommittedMedia, MatchWhatTheGeneratorMakes) {
    const std::filesystem::path media = GEN_AUDIO_MEDIA_DIR;
    const std::vector<std::pair<const char*, Bytes>> files = {
        {"sound_click.wav", encodeWav8(makeClickSound(), kEffectRate, kClickSeed)},
        {"sound_hover.wav", encodeWav8(makeHoverSound(), kEffectRate, kHoverSeed)},
        {"music_main.mid", makeMainTune()},
    };
    for (const auto& [name, made] : files)
        EXPECT_TRUE(readFile(media / name) == made) << name << " is stale: run the gen_audio_files target";
}

}  // namespace
}  // namespace audio
