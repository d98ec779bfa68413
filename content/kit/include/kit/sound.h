// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Short cues and tunes. Cues are synthesised by the kit (our own sounds); tunes are note tables played
// through the General MIDI synthesiser (FluidSynth with the system sound font) into a buffer and then
// on the kit's music channel. While a tune plays, the menu music is paused; it resumes after.
#include <QObject>
#include <functional>
#include <vector>

#include "kit/voice.h"

namespace kit {

enum class Cue { Tap, Success, Wrong, Star, Pop, Whoosh, LevelUp, Snap };
void playCue(Cue cue);

struct Note {
    int pitch;       // MIDI note number, 0 for a rest
    double beats;    // length in beats
    int lyric = -1;  // index of the lyric unit sung on this note (-1: none, a tie or a rest)
};

struct Tune {
    int tempo = 100;  // beats per minute
    int program = 0;  // General MIDI instrument of the melody (0: piano)
    // The melody on the General MIDI drum channel instead: each pitch is a drum (36 bass drum, 38 snare).
    bool drums = false;
    std::vector<Note> melody;
    std::vector<Note> bass;  // optional accompaniment on program 32 (may be empty)
};

// Renders the tune to 44.1 kHz mono PCM through the synthesiser. Empty on failure.
Pcm renderTune(const Tune& tune);

class TunePlayer : public QObject {
    Q_OBJECT
public:
    // Cuts any playing tune, pauses the menu music and plays this one.
    void play(const Tune& tune);
    // The same with a voice singing along: `voice` is made on the rendering thread, its samples laid
    // over the tune from its start (a song sung, e.g. the alphabet song).
    void play(const Tune& tune, std::function<Pcm()> voice);
    void stop();  // resumes the menu music
    bool playing() const;
signals:
    void noteStarted(int index);  // index into tune.melody, as it is heard
    void finished();              // ended by itself; the menu music has resumed
private:
    friend TunePlayer& tunePlayer();
    // True while a tune plays. Unlike tunePlayer() it never makes the player (which loads the sound font).
    bool tunePlaying();
    TunePlayer();
};

TunePlayer& tunePlayer();
// True while a tune plays. Unlike tunePlayer() it never makes the player (which loads the sound font).
bool tunePlaying();

}  // namespace kit
