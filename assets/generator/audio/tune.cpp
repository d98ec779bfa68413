// SPDX-License-Identifier: GPL-3.0-or-later
#include "tune.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "midi_file.h"
#include "notation.h"

namespace audio {
namespace {

constexpr std::uint32_t kHalfBar = kTicksPerBar / 2;
constexpr std::uint32_t bar(double n) { return static_cast<std::uint32_t>(n * kTicksPerBar); }

// The form, in bars: a two-bar intro, Twinkle (A B A), the round, Twinkle again (B A) with the
// whole band, and the two-beat turnaround that leads back into the intro.
constexpr std::uint32_t kIntro = bar(0);
constexpr std::uint32_t kTwinkle = bar(2);
constexpr std::uint32_t kRound = bar(14);
constexpr std::uint32_t kReprise = bar(22);
constexpr std::uint32_t kTurnaround = bar(30);
static_assert(kTurnaround + kHalfBar == kTuneEnd);

// One chord per half bar, 61 of them, in C major throughout.
constexpr std::array<std::string_view, 61> kChords = {
    // intro
    "C", "Am", "F", "G7",
    // Twinkle A B A
    "C", "C", "F", "C", "F", "C", "G7", "C",   //
    "C", "F", "C", "G7", "C", "F", "C", "G7",  //
    "C", "C", "F", "C", "F", "C", "G7", "C",   //
    // the round stays on C so that its voices can overlap freely
    "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C", "C",
    // Twinkle B A
    "C", "F", "C", "G7", "C", "F", "C", "G7",  //
    "C", "C", "F", "C", "F", "C", "G7", "C",   //
    // turnaround
    "G7"};

struct Chord {
    std::string_view name;
    int root;  // pitch class, C = 0
    std::array<int, 4> intervals;
    int size;
};

constexpr std::array<Chord, 4> kChordShapes = {{
    {"C", 0, {0, 4, 7}, 3},
    {"Am", 9, {0, 3, 7}, 3},
    {"F", 5, {0, 4, 7}, 3},
    {"G7", 7, {0, 4, 7, 10}, 4},
}};

const Chord& chordAt(std::uint32_t tick) {
    const std::string_view name = kChords.at(tick / kHalfBar);
    for (const Chord& c : kChordShapes)
        if (c.name == name) return c;
    throw std::logic_error("unknown chord " + std::string(name));
}

bool inChord(const Chord& c, int key) {
    for (int i = 0; i < c.size; ++i)
        if ((key - c.root - c.intervals[i] + 120) % 12 == 0) return true;
    return false;
}

// The chord's tones in the octave starting at `lowest`, lowest first: choosing every voicing
// from the same floor keeps the voices moving by the smallest steps from chord to chord.
std::vector<int> voicing(const Chord& c, int lowest) {
    std::vector<int> keys;
    for (int key = lowest; key < lowest + 12; ++key)
        if (inChord(c, key)) keys.push_back(key);
    return keys;
}

// The neighbouring tone of C major from `key` in `direction` (+1 up, -1 down).
int scaleStep(int key, int direction) {
    constexpr bool kInScale[12] = {true,  false, true,  false, true,  true,
                                   false, true,  false, true,  false, true};
    do key += direction;
    while (!kInScale[key % 12]);
    return key;
}

int rootBelow(const Chord& c, int ceiling) {
    int key = ceiling;
    while ((key - c.root + 120) % 12 != 0) --key;
    return key;
}

// The General MIDI instruments, one per channel. The volumes were balanced by ear and by measuring
// each track alone through the General MIDI sound font we ship with: the glockenspiel and the
// flute carry the tune, the bass sits a little below them, and the bright percussion (xylophone,
// celesta) only glints. Together they stay well clear of clipping; the tune loops for a long time
// under children's play, so nothing is allowed to stick out.
struct Voice {
    const char* name;
    int program;
    int volume;  // CC7
    int pan;     // CC10, 64 = centre
    int reverb;  // CC91
    int chorus;  // CC93
};

enum Channel {
    kGlockenspiel,
    kFlute,
    kClarinet,
    kPiano,
    kStrings,
    kPizzicato,
    kBass,
    kMarimba,
    kXylophone,
    kDrums,
    kHorn,
    kHarp,
    kAccordion,
    kCelesta,
    kChannelCount
};

constexpr std::array<Voice, kChannelCount> kVoices = {{
    {"Glockenspiel", 9, 108, 72, 50, 0},
    {"Flute", 73, 80, 52, 45, 10},
    {"Clarinet", 71, 82, 42, 45, 0},
    {"Piano", 0, 96, 64, 40, 0},
    {"Strings", 48, 64, 64, 60, 20},
    {"Pizzicato", 45, 80, 86, 40, 0},
    {"Bass", 32, 82, 64, 20, 0},
    {"Marimba", 12, 104, 36, 40, 0},
    {"Xylophone", 13, 110, 92, 45, 0},
    {"Drums", 0, 82, 64, 30, 0},
    {"French Horn", 60, 66, 48, 55, 0},
    {"Harp", 46, 80, 28, 55, 0},
    {"Accordion", 21, 84, 80, 40, 10},
    {"Celesta", 8, 110, 100, 55, 0},
}};

// One instrument's track with the small liberties a player takes: velocities lean on the strong
// beats and wander a little, so repeated notes do not sound stamped out.
class Part {
public:
    Part(int channel, std::uint32_t seed) : m_channel(channel), m_seed(seed) {
        const Voice& v = kVoices[static_cast<std::size_t>(channel)];
        m_track.name(v.name);
        m_track.control(0, channel, 121, 0);  // reset controllers, so a looping player starts clean
        m_track.program(0, channel, v.program);
        m_track.control(0, channel, 7, v.volume);
        m_track.control(0, channel, 10, v.pan);
        m_track.control(0, channel, 91, v.reverb);
        m_track.control(0, channel, 93, v.chorus);
    }

    void hit(std::uint32_t tick, std::uint32_t length, int key, int velocity) {
        const std::uint32_t inBar = tick % kTicksPerBar;
        int accent = 0;
        if (inBar == 0)
            accent = 6;
        else if (inBar == kHalfBar)
            accent = 3;
        else if (inBar % kTicksPerQuarter != 0)
            accent = -3;
        m_track.note(tick, std::min(length, kTuneEnd - tick), m_channel, key, velocity + accent + wobble());
    }

    // Plays a written phrase from `at`; `gate` shortens every note to that share of its value.
    void play(std::uint32_t at, const Phrase& phrase, int velocity, int transpose = 0, double gate = 0.92) {
        for (const Note& n : phrase.notes) {
            const auto length = std::max<std::uint32_t>(30, static_cast<std::uint32_t>(n.length * gate));
            hit(at + n.start, length, n.key + transpose, velocity);
        }
    }

    MidiTrack& track() { return m_track; }

private:
    int wobble() {
        m_seed = m_seed * 1664525u + 1013904223u;
        return static_cast<int>((m_seed >> 24) % 9) - 4;
    }

    int m_channel;
    std::uint32_t m_seed;
    MidiTrack m_track;
};

Phrase phrase(std::string_view text) { return parsePhrase(text); }

Phrase firstBars(const Phrase& p, int bars) {
    Phrase out;
    out.length = static_cast<std::uint32_t>(bars) * kTicksPerBar;
    for (const Note& n : p.notes)
        if (n.start < out.length) out.notes.push_back(n);
    return out;
}

constexpr std::string_view kTwinkleA =
    "C5/q C5/q G5/q G5/q | A5/q A5/q G5/h | F5/q F5/q E5/q E5/q | D5/q D5/q C5/h |";
constexpr std::string_view kTwinkleB =
    "G5/q G5/q F5/q F5/q | E5/q E5/q D5/h | G5/q G5/q F5/q F5/q | E5/q E5/q D5/h |";
constexpr std::string_view kCounterA = "E4/h E4/q D4/q | C4/q F4/q E4/h | A4/h G4/h | F4/q G4/q E4/h |";
constexpr std::string_view kCounterB = "E4/q G4/q A4/h | G4/h B3/q D4/q | E4/q G4/q A4/q C5/q | G4/h F4/h |";
constexpr std::string_view kFrere =
    "C5/q D5/q E5/q C5/q | C5/q D5/q E5/q C5/q | E5/q F5/q G5/h | E5/q F5/q G5/h | "
    "G5/e A5/e G5/e F5/e E5/q C5/q | G5/e A5/e G5/e F5/e E5/q C5/q | C5/q G4/q C5/h | C5/q G4/q C5/h |";
constexpr std::string_view kIntroSparkle =
    "C6/e E6/e G6/e E6/e A5/e C6/e E6/e C6/e | F5/e A5/e C6/e A5/e G5/e B5/e D6/e F6/e |";
constexpr std::string_view kPickup = "G5/e A5/e B5/e D6/e";

// Half bars in [from, to) one at a time, with the chord that sounds there.
template <typename Body>
void eachHalfBar(std::uint32_t from, std::uint32_t to, Body body) {
    for (std::uint32_t t = from; t < to; t += kHalfBar) body(t, chordAt(t));
}

void writeMelodies(Part& glock, Part& flute, Part& clarinet, Part& marimba, Part& celesta) {
    const Phrase a = phrase(kTwinkleA), b = phrase(kTwinkleB);
    const Phrase counterA = phrase(kCounterA), counterB = phrase(kCounterB);
    const Phrase frere = phrase(kFrere);

    celesta.play(kIntro, phrase(kIntroSparkle), 60, 0, 0.9);

    // First Twinkle: the glockenspiel over a soft marimba, then the flute joins and the clarinet
    // answers.
    glock.play(kTwinkle, a, 82, 0, 0.85);
    marimba.play(kTwinkle, a, 54, -12, 0.9);
    glock.play(kTwinkle + bar(4), b, 76, 0, 0.85);
    glock.play(kTwinkle + bar(8), a, 80, 0, 0.85);
    flute.play(kTwinkle + bar(4), b, 62);
    flute.play(kTwinkle + bar(8), a, 66);
    clarinet.play(kTwinkle + bar(4), counterB, 54, 0, 0.96);
    clarinet.play(kTwinkle + bar(8), counterA, 56, 0, 0.96);

    // The round: flute leads, clarinet follows two bars later an octave down, marimba two bars
    // after that; all three finish together on the last bar of the section.
    flute.play(kRound, frere, 64);
    clarinet.play(kRound + bar(2), firstBars(frere, 6), 56, -12, 0.94);
    marimba.play(kRound + bar(4), firstBars(frere, 4), 64, 0, 0.9);
    glock.play(kRound + bar(6), phrase("C6/q G5/q C6/h | C6/q G5/q C6/h |"), 58, 0, 0.85);

    // Twinkle again with everyone: the marimba doubles the last verse an octave down.
    glock.play(kReprise, b, 76, 0, 0.85);
    glock.play(kReprise + bar(4), a, 78, 0, 0.85);
    flute.play(kReprise, b, 60);
    flute.play(kReprise + bar(4), a, 62);
    clarinet.play(kReprise, counterB, 54, 0, 0.96);
    clarinet.play(kReprise + bar(4), counterA, 56, 0, 0.96);
    marimba.play(kReprise + bar(4), a, 52, -12, 0.9);

    flute.play(kTurnaround, phrase(kPickup), 58, 0, 0.9);

    // Where the tune rests on a half note, the celesta twinkles down through the chord.
    for (std::uint32_t start : {kTwinkle, kReprise}) {
        const std::uint32_t bars = start == kTwinkle ? 12 : 8;
        for (std::uint32_t b2 = 1; b2 < bars; b2 += 2) {
            const std::uint32_t t = start + bar(b2) + kHalfBar;
            const std::vector<int> keys = voicing(chordAt(t), 79);
            for (std::size_t i = 0; i < 4; ++i)
                celesta.hit(t + static_cast<std::uint32_t>(i) * 240, 220,
                            keys[keys.size() - 1 - i % keys.size()], 44 - 3 * static_cast<int>(i));
        }
    }
}

void writeHarmony(Part& piano, Part& strings, Part& pizzicato, Part& accordion, Part& horn, Part& xylophone) {
    // Piano: a gentle broken chord in eighths, resting during the round where the accordion
    // takes over.
    auto broken = [&](std::uint32_t t, const Chord& c) {
        const std::vector<int> v = voicing(c, 55);
        const int root = rootBelow(c, 54);
        const int pattern[4] = {root, v.back(), v[v.size() / 2], v.back()};
        for (int i = 0; i < 4; ++i)
            piano.hit(t + static_cast<std::uint32_t>(i) * 240, 230, pattern[i], i == 0 ? 50 : 42);
    };
    eachHalfBar(kIntro, kRound, broken);
    eachHalfBar(kReprise, kTuneEnd, broken);

    // Strings: a soft pad that holds common tones across chord changes instead of restriking.
    {
        std::vector<std::pair<int, std::uint32_t>> held;  // key, tick it began
        auto release = [&](std::uint32_t now, const std::vector<int>& keep) {
            std::vector<std::pair<int, std::uint32_t>> still;
            for (auto [key, since] : held) {
                if (std::find(keep.begin(), keep.end(), key) != keep.end() && now < kTuneEnd)
                    still.push_back({key, since});
                else
                    strings.hit(since, now - since, key, 44);
            }
            held = std::move(still);
        };
        eachHalfBar(kIntro, kTuneEnd, [&](std::uint32_t t, const Chord& c) {
            const std::vector<int> v = voicing(c, 55);
            release(t, v);
            for (int key : v)
                if (std::none_of(held.begin(), held.end(), [&](auto& h) { return h.first == key; }))
                    held.push_back({key, t});
        });
        release(kTuneEnd, {});
    }

    // Pizzicato: off-beat chords in the intro and the songs, a walking arpeggio under the round.
    auto offBeats = [&](std::uint32_t t, const Chord& c) {
        for (int key : voicing(c, 60)) pizzicato.hit(t + kTicksPerQuarter, 200, key, 46);
    };
    eachHalfBar(kIntro, kRound, offBeats);
    eachHalfBar(kReprise, kTurnaround, offBeats);
    eachHalfBar(kRound, kReprise, [&](std::uint32_t t, const Chord& c) {
        const std::vector<int> v = voicing(c, 60);
        pizzicato.hit(t, 220, v[0], 52);
        pizzicato.hit(t + kTicksPerQuarter, 220, v[t % kTicksPerBar == 0 ? 1 : 2], 46);
    });

    // Accordion: a light oom-pah "pah" on beats two and four of the round.
    eachHalfBar(kRound, kReprise, [&](std::uint32_t t, const Chord& c) {
        for (int key : voicing(c, 60)) accordion.hit(t + kTicksPerQuarter, 180, key, 50);
    });

    // Horn: long, quiet middle voices under the last verses and the turnaround.
    auto sustain = [&](std::uint32_t t, const Chord& c) {
        const std::vector<int> v = voicing(c, 53);
        horn.hit(t, kHalfBar - 20, v[1], 46);
    };
    eachHalfBar(kTwinkle + bar(8), kRound, sustain);
    eachHalfBar(kReprise, kTuneEnd, sustain);

    // Xylophone: rising arpeggios, soft, in the B verses and the reprise.
    auto arpeggio = [&](std::uint32_t t, const Chord& c) {
        const std::vector<int> v = voicing(c, 72);
        const int pattern[4] = {v[0], v[1], v[2], v[1]};
        for (int i = 0; i < 4; ++i)
            xylophone.hit(t + static_cast<std::uint32_t>(i) * 240, 200, pattern[i], 46);
    };
    eachHalfBar(kTwinkle + bar(4), kTwinkle + bar(8), arpeggio);
    eachHalfBar(kReprise, kTurnaround, arpeggio);
}

void writeBass(Part& bass) {
    // Roots on the chord changes, fifths where the chord holds; in the reprise a quarter-note walk
    // that steps into each next root from the scale tone beside it, and in the turnaround G-B up
    // to the intro's C.
    const Chord* previous = nullptr;
    eachHalfBar(kIntro, kReprise, [&](std::uint32_t t, const Chord& c) {
        const int root = rootBelow(c, 47);
        const bool held = previous == &c && t % kTicksPerBar != 0;
        bass.hit(t, kHalfBar - 60, held ? root + 7 - 12 * (root + 7 > 47) : root, 70);
        previous = &c;
    });
    eachHalfBar(kReprise, kTurnaround, [&](std::uint32_t t, const Chord& c) {
        const int root = rootBelow(c, 47);
        const Chord& next = chordAt(t + kHalfBar);
        const int target = rootBelow(next, 47);
        const int approach =
            target == root ? root + 7 - 12 * (root + 7 > 47) : scaleStep(target, target > root ? -1 : 1);
        bass.hit(t, kTicksPerQuarter - 40, root, 72);
        bass.hit(t + kTicksPerQuarter, kTicksPerQuarter - 40, approach, 62);
    });
    bass.hit(kTurnaround, kTicksPerQuarter - 40, keyOf("G2"), 70);
    bass.hit(kTurnaround + kTicksPerQuarter, kTicksPerQuarter - 40, keyOf("B2"), 66);
}

void writeHarp(Part& harp) {
    // Glissandi up through the chord at the ends of sections, each note left ringing until the
    // half bar ends.
    auto glissando = [&](std::uint32_t t) {
        const Chord& c = chordAt(t);
        std::vector<int> keys;
        for (int key = keyOf("C3"); keys.size() < 12; ++key)
            if (inChord(c, key)) keys.push_back(key);
        const std::uint32_t step = kHalfBar / 12;
        for (std::uint32_t i = 0; i < 12; ++i) {
            const std::uint32_t at = t + i * step;
            harp.hit(at, t + kHalfBar - at, keys[i], 40 + static_cast<int>(i) * 2);
        }
    };
    for (std::uint32_t t : {kTwinkle - kHalfBar, kRound - kHalfBar, kReprise - kHalfBar, kTurnaround})
        glissando(t);

    // In the intro, up to its glissando, and under the first half of the round, before the third
    // voice comes in, the harp rocks gently.
    auto rocking = [&](std::uint32_t t, const Chord& c) {
        const std::vector<int> v = voicing(c, 60);
        const int pattern[4] = {rootBelow(c, 55), v[0], v[1], v[2]};
        for (int i = 0; i < 4; ++i) harp.hit(t + static_cast<std::uint32_t>(i) * 240, 230, pattern[i], 48);
    };
    eachHalfBar(kIntro, kTwinkle - kHalfBar, rocking);
    eachHalfBar(kRound, kRound + bar(4), rocking);
}

// General MIDI percussion keys of the soft kit.
enum Drum {
    kKick = 36,
    kSideStick = 37,
    kSnare = 38,
    kClosedHat = 42,
    kLowTom = 45,
    kMidTom = 47,
    kHighMidTom = 48,
    kCrash = 49,
    kHighTom = 50,
    kTambourine = 54,
    kMaracas = 70,
    kOpenTriangle = 81,
};

void writeDrums(Part& drums) {
    constexpr std::uint32_t kShort = 60;
    constexpr std::uint32_t kEighth = kTicksPerQuarter / 2;
    // Intro: a shaker and a soft kick to set the pulse.
    for (std::uint32_t t = kIntro; t < kTwinkle; t += kEighth) drums.hit(t, kShort, kMaracas, 34);
    for (std::uint32_t t = kIntro; t < kTwinkle; t += kHalfBar) drums.hit(t, kShort, kKick, 56);

    // The songs: kick on one and three, brushed snare on two and four, hi-hat eighths,
    // tambourine on the last beat of every other bar.
    auto songBar = [&](std::uint32_t t, int tambourine) {
        drums.hit(t, kShort, kKick, 60);
        drums.hit(t + kHalfBar, kShort, kKick, 50);
        drums.hit(t + kTicksPerQuarter, kShort, kSnare, 36);
        drums.hit(t + 3 * kTicksPerQuarter, kShort, kSnare, 38);
        for (std::uint32_t e = 0; e < 8; ++e) drums.hit(t + e * kEighth, kShort, kClosedHat, e % 2 ? 26 : 36);
        if (tambourine == 1) drums.hit(t + 3 * kTicksPerQuarter, kShort, kTambourine, 40);
        if (tambourine == 2)
            for (std::uint32_t q = 1; q < 4; q += 2)
                drums.hit(t + q * kTicksPerQuarter, kShort, kTambourine, 36);
    };
    for (std::uint32_t t = kTwinkle; t < kRound; t += kTicksPerBar) songBar(t, (t / kTicksPerBar) % 2);
    for (std::uint32_t t = kReprise; t < kTurnaround; t += kTicksPerBar) songBar(t, 2);
    drums.hit(kTwinkle, 400, kCrash, 34);
    drums.hit(kReprise, 400, kCrash, 38);

    // The round: lighter, side stick and shaker, a triangle at each voice's entry.
    for (std::uint32_t t = kRound; t < kReprise; t += kTicksPerBar) {
        drums.hit(t, kShort, kKick, 54);
        drums.hit(t + kHalfBar, kShort, kKick, 46);
        drums.hit(t + kTicksPerQuarter, kShort, kSideStick, 40);
        drums.hit(t + 3 * kTicksPerQuarter, kShort, kSideStick, 42);
        for (std::uint32_t e = 0; e < 8; ++e) drums.hit(t + e * kEighth, kShort, kMaracas, e % 2 ? 28 : 36);
    }
    for (std::uint32_t t : {kRound, kRound + bar(2), kRound + bar(4)}) drums.hit(t, 400, kOpenTriangle, 40);

    // Turnaround: a little tom run down into the top of the loop.
    drums.hit(kTurnaround, kShort, kKick, 58);
    const int toms[4] = {kHighTom, kHighMidTom, kMidTom, kLowTom};
    for (std::uint32_t i = 0; i < 4; ++i)
        drums.hit(kTurnaround + i * kEighth, kShort, toms[i], 40 + static_cast<int>(i) * 5);
}

}  // namespace

std::vector<std::uint8_t> makeMainTune() {
    MidiTrack conductor;
    conductor.name("Kalindo - Twinkle and Frere Jacques");
    conductor.timeSignature(4, 2, 24, 8);
    conductor.tempo(kTuneTempo);

    std::vector<Part> parts;
    for (int channel = 0; channel < kChannelCount; ++channel)
        parts.emplace_back(channel, 0x9E3779B9u * static_cast<std::uint32_t>(channel + 1));
    auto part = [&](Channel c) -> Part& { return parts[static_cast<std::size_t>(c)]; };

    writeMelodies(part(kGlockenspiel), part(kFlute), part(kClarinet), part(kMarimba), part(kCelesta));
    writeHarmony(part(kPiano), part(kStrings), part(kPizzicato), part(kAccordion), part(kHorn),
                 part(kXylophone));
    writeBass(part(kBass));
    writeHarp(part(kHarp));
    writeDrums(part(kDrums));

    std::vector<MidiTrack> tracks = {conductor};
    for (Part& p : parts) tracks.push_back(p.track());
    return writeMidiFile(tracks, static_cast<std::uint16_t>(kTicksPerQuarter), kTuneEnd);
}

}  // namespace audio
