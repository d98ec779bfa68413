// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/sound/sound.h"

namespace platform {

// The real output: SDL2_mixer on an audio thread of its own. Creating it starts opening the audio device
// and loading the synthesiser's sound font in the background; it never blocks its caller. Destroying it
// stops every sound and closes the device.
std::unique_ptr<SoundOutput> createSdlSoundOutput();

}  // namespace platform
