// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sounds of memory's 听声音: instruments and everyday sounds played through the General MIDI
// synthesiser the songs use, each with its picture and name. Only sounds that this sound font renders
// like what they are called are here (its bird is a 30 ms click, so there is none), each instrument
// with a little tune of its own so two cards are told apart by more than the colour of the sound.
#include <kit/sound.h>
#include <QString>
#include <vector>

namespace zlkfs {

struct HeardSound {
    QString picture;  // Noto picture shown once the pair is found
    QString hanzi;
    QString pinyin;
    kit::Tune tune;
};

const std::vector<HeardSound>& heardSounds();

}  // namespace zlkfs
