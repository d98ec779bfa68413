// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/bytes.h"

namespace platform {

enum class SoundKind { None, Wave, Midi };
// A WAV: "RIFF" with "WAVE" at offset 8 and more than 11 bytes. A Standard MIDI File: "MThd" and more
// than 4 bytes. Anything else plays nothing.
SoundKind detectSoundKind(Bytes bytes);

// What the program hears through. The real backend plays through SDL2_mixer on the platform's own audio
// thread (wave chunks on channels of their own, MIDI through FluidSynth), falling back to a silent
// driver when there is no sound device; tests may install a recording backend.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a wave sound at once and returns; sounds overlap and never stop each other or the music.
    // `voice` names a player: a new sound on a voice other than 0 replaces what that voice still plays
    // (a button's hover cue); voice 0 always takes a free player.
    virtual void playWave(Bytes wav, int voice) = 0;
    // Stops the music, if any, then (unless `loops` is 0) starts `midiOrWav` from its beginning,
    // `loops` times (-1 for endless).
    virtual void playMusic(Bytes midiOrWav, int loops) = 0;
    virtual void stopMusic() = 0;
    // The music's level, in percent of its full level (0..100, 0 silent); it holds for every later start
    // of the music and for the activities' tunes.
    virtual void setMusicVolume(int percent) = 0;
    // The level of the short sounds, in percent (0..100, 0 silent): the program's own waves and the
    // activities' cues. The activities' voice keeps its own level.
    virtual void setEffectsVolume(int percent) = 0;
};

// The program's output; created on first use with the SDL2_mixer backend unless one was installed.
SoundOutput& soundOutput();
void installSoundOutput(std::unique_ptr<SoundOutput> output);

// The program's two levels (percent, brought into 0..100). They may be set before the output exists:
// every output, created or installed, starts with the levels set last.
void setMusicVolume(int percent);
void setEffectsVolume(int percent);

// Starts opening the audio device and preparing the synthesiser on the audio thread, so that the first
// playMusic does not wait for it. Called by initialize().
void warmUpSound();

// Play sound bytes once: a WAV goes to its own player, a MIDI file to the music output, anything else
// is ignored. Returns at once.
void playSound(Bytes bytes);

// A voice number reserved for one owner (e.g. a button), for replacing its own earlier cue.
int allocateVoice();

}  // namespace platform
