// SPDX-License-Identifier: GPL-3.0-or-later
#include "sounds.h"

namespace zlkfs {
namespace {

// One note per entry: MIDI pitch (for the drums, which drum) and length in beats; 0 is a rest.
kit::Tune tune(int program, std::vector<kit::Note> notes, bool drums = false) {
    kit::Tune t;
    t.tempo = 120;
    t.program = program;
    t.drums = drums;
    t.melody = std::move(notes);
    return t;
}

// The telephone's ring: this font's ring is a short two-tone trill, struck again and again it rings on,
// twice, as a telephone does.
std::vector<kit::Note> ring() {
    std::vector<kit::Note> notes;
    for (int burst = 0; burst < 2; ++burst) {
        for (int i = 0; i < 8; ++i) notes.push_back({72, 0.22});
        if (burst == 0) notes.push_back({0, 1.2});
    }
    return notes;
}

}  // namespace

const std::vector<HeardSound>& heardSounds() {
    static const std::vector<HeardSound> sounds = {
        {QStringLiteral("musical-keyboard"), QStringLiteral("钢琴"), QStringLiteral("gāng qín"),
         tune(0, {{60, 0.5}, {64, 0.5}, {67, 0.5}, {72, 1.5}})},
        {QStringLiteral("trumpet"), QStringLiteral("小号"), QStringLiteral("xiǎo hào"),
         tune(56, {{67, 0.5}, {67, 0.25}, {67, 0.25}, {72, 1.5}})},
        {QStringLiteral("flute"), QStringLiteral("长笛"), QStringLiteral("cháng dí"),
         tune(73, {{79, 1}, {81, 0.5}, {83, 0.5}, {84, 1.5}})},
        {QStringLiteral("violin"), QStringLiteral("小提琴"), QStringLiteral("xiǎo tí qín"),
         tune(40, {{76, 1.5}, {74, 0.5}, {72, 2}})},
        {QStringLiteral("guitar"), QStringLiteral("吉他"), QStringLiteral("jí tā"),
         tune(24, {{52, 0.25}, {59, 0.25}, {64, 0.25}, {59, 0.25}, {52, 0.25}, {59, 0.25}, {64, 1}})},
        {QStringLiteral("drum"), QStringLiteral("鼓"), QStringLiteral("gǔ"),
         tune(0, {{36, 0.5}, {38, 0.5}, {36, 0.25}, {36, 0.25}, {38, 1}}, true)},
        {QStringLiteral("bell"), QStringLiteral("钟声"), QStringLiteral("zhōng shēng"),
         tune(14, {{72, 1}, {67, 1}, {72, 2}})},
        {QStringLiteral("telephone"), QStringLiteral("电话铃"), QStringLiteral("diàn huà líng"),
         tune(124, ring())},
        {QStringLiteral("clapping-hands"), QStringLiteral("掌声"), QStringLiteral("zhǎng shēng"),
         tune(126, {{60, 4}})},
        {QStringLiteral("water-wave"), QStringLiteral("海浪"), QStringLiteral("hǎi làng"),
         tune(122, {{60, 5}})},
        {QStringLiteral("helicopter"), QStringLiteral("直升机"), QStringLiteral("zhí shēng jī"),
         tune(125, {{60, 4}})},
    };
    return sounds;
}

}  // namespace zlkfs
