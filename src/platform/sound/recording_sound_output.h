// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "platform/sound/sound.h"

namespace platform {

// A sound output that plays nothing and remembers every request, for tests of what the program would
// have played. Install it with installSoundOutput() and keep a pointer to read `events`.
class RecordingSoundOutput : public SoundOutput {
public:
    struct Event {
        enum class Kind { Wave, Music, StopMusic } kind;
        ByteVector bytes;  // a copy of what was handed over (empty for StopMusic)
        int voice = 0;     // Wave only
        int loops = 0;     // Music only
    };

    void playWave(Bytes wav, int voice) override {
        events.push_back({Event::Kind::Wave, ByteVector(wav.begin(), wav.end()), voice, 0});
    }
    void playMusic(Bytes music, int loops) override {
        events.push_back({Event::Kind::Music, ByteVector(music.begin(), music.end()), 0, loops});
    }
    void stopMusic() override { events.push_back({Event::Kind::StopMusic, {}, 0, 0}); }
    void setMusicVolume(int percent) override { musicVolume = percent; }
    void setEffectsVolume(int percent) override { effectsVolume = percent; }

    int countWaves() const {
        int n = 0;
        for (const auto& e : events) n += e.kind == Event::Kind::Wave;
        return n;
    }

    std::vector<Event> events;
    // The levels last set (percent); the platform hands its levels over when the output is installed.
    int musicVolume = -1;
    int effectsVolume = -1;
};

}  // namespace platform
