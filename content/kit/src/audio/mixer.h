// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kit's way to the sound device, shared by the voice, the cues and the tunes. Inside Kalindo the
// program has already opened SDL2_mixer (44.1 kHz stereo) and plays its music and hover cues on it:
// the kit never opens a second device, it reserves channels of its own on the same mixer. Alone
// (kalindo-say, tests) the kit opens the device itself, falling back to silence when there is none.
// The kit sets the volume of its sounds, never of a channel or (except to lower it while the voice
// speaks) of the music: inside Kalindo the program sets the cue and tune channels and the music to the
// parent's volumes, and the kit's levels are relative to them.
#include <cstdint>
#include <vector>

namespace kit::audio {

enum class Channel { Voice, Cue, Tune };

// True when sound can be heard (the device is open, by the program or by us). Safe to call often.
bool ready();
// Plays mono PCM of any sample rate on the channel, cutting what it was playing. `volume` 0–128.
// Returns false when there is no device (the call is then a silent no-op).
bool play(Channel channel, const std::vector<std::int16_t>& mono, int sampleRate, int volume = 128);
void halt(Channel channel);
bool playing(Channel channel);
// Milliseconds since the channel's current sound started, by the mixer's own clock of samples
// handed to the device (so highlights follow what is heard, not what was queued). -1 when idle.
long long elapsedMs(Channel channel);

// The program's background music: lowered while the voice speaks, paused while a tune plays.
// Both nest (two duck() calls need two unduck() calls) and restore exactly what was there before.
void duckMusic();
void unduckMusic();
void pauseMusic();
void resumeMusic();

}  // namespace kit::audio
