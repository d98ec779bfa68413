// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The mixer's channels as the program and the content kit share them. Both play on the one SDL_mixer
// device of the process; the kit's channels come first and both sides reserve them, so that the
// program's waves (played on "any free channel") never land on them. The program allocates the channels
// and keeps per-channel tables of that size, so the kit never changes the count: it only reserves.
namespace platform::kit_channels {

// Every channel of the mixer.
inline constexpr int kMixChannels = 32;
// The kit's channels: its voice, its cues and its tunes, in that order.
inline constexpr int kKitChannels = 3;
inline constexpr int kVoiceChannel = 0;
inline constexpr int kCueChannel = 1;
inline constexpr int kTuneChannel = 2;

// The device sleeps (is closed) while nothing plays, so that the audio thread stops waking and the
// sound server can suspend its sink. The program sets kHostedHint to "1" once its device is open; the
// kit then changes kWakeHint (to any new value) before it plays, and the program's hint callback opens
// the device again at once, on the kit's thread, before SDL_SetHint returns. SDL's hints are shared by
// every library of the process, so neither side links the other.
inline constexpr const char* kHostedHint = "KALINDO_SOUND_HOSTED";
inline constexpr const char* kWakeHint = "KALINDO_SOUND_WAKE";

}  // namespace platform::kit_channels
