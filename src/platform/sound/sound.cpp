// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/sound/sound.h"

#include <algorithm>
#include <cstring>

#include "platform/sound/sound_sdl.h"

namespace platform {

namespace {

std::unique_ptr<SoundOutput>& installedOutput() {
    static std::unique_ptr<SoundOutput> output;
    return output;
}

struct Levels {
    int music = 100;
    int effects = 100;
};

// Set on the UI thread only, like the output itself.
Levels& levels() {
    static Levels current;
    return current;
}

int clampedPercent(int percent) { return std::clamp(percent, 0, 100); }

void applyLevels(SoundOutput& output) {
    output.setMusicVolume(levels().music);
    output.setEffectsVolume(levels().effects);
}

bool startsWith(Bytes bytes, const char* text, std::size_t offset = 0) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= offset + length && std::memcmp(bytes.data() + offset, text, length) == 0;
}

}  // namespace

SoundKind detectSoundKind(Bytes bytes) {
    if (bytes.size() > 11 && startsWith(bytes, "RIFF") && startsWith(bytes, "WAVE", 8))
        return SoundKind::Wave;
    if (bytes.size() > 4 && startsWith(bytes, "MThd")) return SoundKind::Midi;
    return SoundKind::None;
}

SoundOutput& soundOutput() {
    auto& output = installedOutput();
    if (!output) {
        output = createSdlSoundOutput();
        applyLevels(*output);
    }
    return *output;
}

void installSoundOutput(std::unique_ptr<SoundOutput> output) {
    installedOutput() = std::move(output);
    if (installedOutput()) applyLevels(*installedOutput());
}

void setMusicVolume(int percent) {
    levels().music = clampedPercent(percent);
    if (installedOutput()) installedOutput()->setMusicVolume(levels().music);
}

void setEffectsVolume(int percent) {
    levels().effects = clampedPercent(percent);
    if (installedOutput()) installedOutput()->setEffectsVolume(levels().effects);
}

// The SDL output begins opening the device and loading the sound font as soon as it exists.
void warmUpSound() { soundOutput(); }

void playSound(Bytes bytes) {
    switch (detectSoundKind(bytes)) {
        case SoundKind::Wave:
            soundOutput().playWave(bytes, 0);
            break;
        case SoundKind::Midi:
            soundOutput().playMusic(bytes, 1);
            break;
        case SoundKind::None:
            break;
    }
}

int allocateVoice() {
    // Voices are handed out on the UI thread only; numbers never repeat within a run.
    static int nextVoice = 0;
    return ++nextVoice;
}

}  // namespace platform
