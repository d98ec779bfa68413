// SPDX-License-Identifier: GPL-3.0-or-later
// The parent's volumes on the real mixer: what SDL_mixer holds and what is heard, with the content kit's
// mixer in the same process as an activity has it (its voice, cues and tunes on the program's device, the
// music lowered while the voice speaks). Heard through SDL's disk driver, chosen before the platform
// opens the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include <unistd.h>

#include "audio/mixer.h"
#include "platform/sound/sound.h"

namespace {

using platform::ByteVector;

constexpr int kRate = 44100;
constexpr int kFrameBytes = 4;  // signed 16-bit stereo, as the output is opened
// The program's waves sit at 6/10 of the mixer's full level before the parent's volume (sound_sdl.cpp).
constexpr double kWaveShare = 0.6;

const std::string& recordingPath() {
    static const std::string path = "/tmp/kalindo-levels-test-" + std::to_string(::getpid()) + ".raw";
    return path;
}

const bool kRecordToDisk = [] {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", recordingPath().c_str(), 1);
    std::atexit([] { std::remove(recordingPath().c_str()); });
    return true;
}();

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// The audio thread takes requests in its own time: waits up to a few seconds for `done`.
bool eventually(const std::function<bool()>& done, int timeoutMs = 8000) {
    for (int waited = 0; waited < timeoutMs; waited += 10) {
        if (done()) return true;
        sleepMs(10);
    }
    return done();
}

// The program's audio device buffer (sound_sdl.cpp), in frames.
constexpr std::size_t kDeviceBufferFrames = 256;

// Where the first and the last sample that is not silence lie (interleaved samples).
std::size_t firstSound(const std::vector<std::int16_t>& samples) {
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0) ++i;
    return i;
}
std::size_t lastSound(const std::vector<std::int16_t>& samples) {
    std::size_t i = samples.size();
    while (i > 0 && samples[i - 1] == 0) --i;
    return i;
}

std::size_t ms(double milliseconds) { return static_cast<std::size_t>(milliseconds * kRate / 1000.0); }

std::size_t recordedFrames() {
    std::error_code error;
    const auto size = std::filesystem::file_size(recordingPath(), error);
    return error ? 0 : static_cast<std::size_t>(size) / kFrameBytes;
}

// The interleaved samples of `count` frames from `first`, once the driver has written them.
std::vector<std::int16_t> recorded(std::size_t first, std::size_t count) {
    eventually([&] { return recordedFrames() >= first + count; }, 20000);
    std::ifstream file(recordingPath(), std::ios::binary);
    file.seekg(static_cast<std::streamoff>(first * kFrameBytes));
    std::vector<std::int16_t> raw(count * 2);
    file.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * 2));
    raw.resize(static_cast<std::size_t>(file.gcount()) / 2);
    return raw;
}

int peak(const std::vector<std::int16_t>& samples) {
    int result = 0;
    for (std::int16_t s : samples) result = std::max(result, std::abs(static_cast<int>(s)));
    return result;
}

double rms(const std::vector<std::int16_t>& samples) {
    double sum = 0;
    for (std::int16_t s : samples) sum += double(s) * s;
    return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

// The frame at which sound is first heard from `from` on, or `from + limit` if it never is.
std::size_t onset(std::size_t from, std::size_t limit) {
    const std::vector<std::int16_t> samples = recorded(from, limit);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        if (std::abs(samples[i]) > 300) return from + i / 2;
    }
    return from + limit;
}

void putLe(ByteVector& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 16-bit PCM WAV: a sine at `frequency`.
ByteVector makeWave(double frequency, double seconds) {
    const auto count = static_cast<std::uint32_t>(seconds * kRate);
    ByteVector bytes = {'R', 'I', 'F', 'F'};
    putLe(bytes, 36 + count * 2, 4);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, 16, 4);
    putLe(bytes, 1, 2);
    putLe(bytes, 1, 2);
    putLe(bytes, kRate, 4);
    putLe(bytes, kRate * 2, 4);
    putLe(bytes, 2, 2);
    putLe(bytes, 16, 2);
    for (char c : std::string("data")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, count * 2, 4);
    for (std::uint32_t i = 0; i < count; ++i) {
        putLe(bytes,
              static_cast<std::uint16_t>(std::int16_t(12000 * std::sin(2 * M_PI * frequency * i / kRate))),
              2);
    }
    return bytes;
}

std::vector<std::int16_t> monoTone(double frequency, double seconds) {
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t(12000 * std::sin(2 * M_PI * frequency * i / kRate));
    return samples;
}

ByteVector readAsset(const std::string& name) {
    const char* source = std::getenv("KALINDO_SOURCE_DIR");
    std::ifstream file(std::string(source ? source : ".") + "/assets/media/" + name, std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(file), {});
}

// The mixer's level for `percent` of `full`, give or take the rounding of the conversion.
int levelOf(double full, int percent) { return static_cast<int>(std::lround(full * percent / 100.0)); }

// Channels the program's waves are playing on, as the mixer reports them.
std::vector<int> busyChannels() {
    std::vector<int> channels;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel) {
        if (Mix_Playing(channel)) channels.push_back(channel);
    }
    return channels;
}

class Levels : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::soundOutput();
        ASSERT_TRUE(eventually([] { return recordedFrames() >= ms(200); }, 10000))
            << "the disk audio driver writes nothing to " << recordingPath();
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
        ASSERT_EQ(frequency, kRate);
        ASSERT_EQ(channels, 2);
        ASSERT_TRUE(kit::audio::ready()) << "the kit finds the program's device";
    }
    void TearDown() override {
        platform::soundOutput().stopMusic();
        kit::audio::halt(kit::audio::Channel::Voice);
        kit::audio::halt(kit::audio::Channel::Cue);
        kit::audio::halt(kit::audio::Channel::Tune);
        platform::setMusicVolume(100);
        platform::setEffectsVolume(100);
        eventually([] { return Mix_VolumeMusic(-1) == MIX_MAX_VOLUME; });
        eventually([] { return busyChannels().empty(); });
    }

    // Starts the tune and returns the frame from which it is heard.
    std::size_t startTune(const ByteVector& tune) {
        const std::size_t from = recordedFrames();
        platform::soundOutput().playMusic(tune, -1);
        EXPECT_TRUE(eventually([] { return Mix_PlayingMusic() == 1; })) << "the music never started";
        return onset(from, ms(6000));
    }
};

TEST_F(Levels, TheMusicVolumeHoldsThroughRestartsAndTheVoicesDucking) {
    const ByteVector tune = readAsset("music_main.mid");
    ASSERT_FALSE(tune.empty()) << "the program's tune is not generated";
    auto& output = platform::soundOutput();

    // At full level first, to know what the tune's opening sounds like.
    const std::size_t full = startTune(tune);
    const double fullLevel = rms(recorded(full, ms(1500)));
    ASSERT_GT(fullLevel, 200) << "the tune is not heard";

    platform::setMusicVolume(40);
    const int wanted = levelOf(MIX_MAX_VOLUME, 40);
    ASSERT_TRUE(eventually([&] { return std::abs(Mix_VolumeMusic(-1) - wanted) <= 1; }))
        << "the mixer holds " << Mix_VolumeMusic(-1) << ", " << wanted << " wanted";
    const int held = Mix_VolumeMusic(-1);
    EXPECT_EQ(Mix_Volume(int(kit::audio::Channel::Tune), -1), held)
        << "the activities' tunes follow the music";
    EXPECT_EQ(Mix_Volume(int(kit::audio::Channel::Voice), -1), MIX_MAX_VOLUME) << "the voice keeps its level";

    // A fresh copy of the tune (each start loads one) plays at the level set.
    const std::size_t restarted = startTune(tune);
    EXPECT_EQ(Mix_VolumeMusic(-1), held) << "after a restart";
    const double restartedLevel = rms(recorded(restarted, ms(1500)));
    std::printf("the opening at 100%%: RMS %.0f, at 40%%: RMS %.0f (ratio %.2f)\n", fullLevel, restartedLevel,
                restartedLevel / fullLevel);
    EXPECT_NEAR(restartedLevel / fullLevel, 0.40, 0.06) << "what is heard follows the level";

    // The voice lowers the music while it speaks and brings back the level it found, also when the music
    // was restarted in between (the switch pressed off and on during a sentence).
    kit::audio::duckMusic();
    EXPECT_LT(Mix_VolumeMusic(-1), held);
    EXPECT_GT(Mix_VolumeMusic(-1), 0) << "lowered, not silenced";
    output.playMusic(tune, -1);
    sleepMs(300);
    kit::audio::unduckMusic();
    EXPECT_EQ(Mix_VolumeMusic(-1), held) << "after a duck and restore around a restart";
    startTune(tune);
    EXPECT_EQ(Mix_VolumeMusic(-1), held) << "after one more restart";
}

TEST_F(Levels, ZeroIsSilentForTheMusicTheWavesAndTheKitsCuesAndTunesButNotForTheVoice) {
    const ByteVector tune = readAsset("music_main.mid");
    ASSERT_FALSE(tune.empty()) << "the program's tune is not generated";
    auto& output = platform::soundOutput();
    platform::setMusicVolume(0);
    platform::setEffectsVolume(0);
    ASSERT_TRUE(eventually([] { return Mix_VolumeMusic(-1) == 0; }));
    ASSERT_TRUE(eventually([] { return Mix_Volume(int(kit::audio::Channel::Cue), -1) == 0; }));
    // The buffer the driver mixed just before the change (the last test's music) can reach the file just
    // after it, on a busy machine 5 ms of it at the start of what is listened to: from two buffers on,
    // everything written was mixed at volume 0.
    const std::size_t changed = recordedFrames();
    ASSERT_TRUE(eventually([&] { return recordedFrames() >= changed + 2 * kDeviceBufferFrames; }));

    const std::size_t from = recordedFrames();
    output.playMusic(tune, -1);
    output.playWave(makeWave(1500, 1.5), 0);
    output.playWave(makeWave(2500, 1.5), platform::allocateVoice());
    ASSERT_TRUE(eventually([] { return busyChannels().size() == 2; })) << "the waves are playing";
    for (int channel : busyChannels()) {
        EXPECT_GE(channel, 3) << "a program wave landed on one of the kit's channels";
        ASSERT_NE(Mix_GetChunk(channel), nullptr);
        EXPECT_EQ(Mix_GetChunk(channel)->volume, 0) << "channel " << channel;
    }
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Cue, monoTone(900, 1.0), kRate, 110));
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Tune, monoTone(600, 1.0), kRate));
    // Long enough for the synthesiser to have loaded and played the tune, had it been started.
    sleepMs(1500);
    const std::size_t until = recordedFrames();
    const std::vector<std::int16_t> heard = recorded(from, until - from);
    EXPECT_EQ(peak(heard), 0) << "music, waves, cue and tune at volume 0, over "
                              << heard.size() / 2 * 1000 / kRate << " ms; sound from "
                              << firstSound(heard) / 2 * 1000 / kRate << " ms to "
                              << lastSound(heard) / 2 * 1000 / kRate << " ms";

    // The voice is a child's way to the words: the parent's volumes leave it alone.
    const std::size_t voiceFrom = recordedFrames();
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Voice, monoTone(700, 0.6), kRate));
    const std::size_t voiceHeard = onset(voiceFrom, ms(3000));
    EXPECT_GT(peak(recorded(voiceHeard, ms(300))), 8000) << "the voice at its own level";
    sleepMs(700);

    // The music asked for at 0 comes when the level comes up, and goes quiet again at 0.
    const std::size_t raised = recordedFrames();
    platform::setMusicVolume(50);
    const std::size_t comes = onset(raised, ms(6000));
    ASSERT_LT(comes, raised + ms(6000)) << "the music held back at 0 never came";
    EXPECT_GT(rms(recorded(comes, ms(1000))), 200) << "the music plays at 50%";
    platform::setMusicVolume(0);
    ASSERT_TRUE(eventually([] { return Mix_VolumeMusic(-1) == 0; }));
    sleepMs(300);
    const std::size_t lowered = recordedFrames();
    sleepMs(800);
    EXPECT_EQ(peak(recorded(lowered, ms(700))), 0) << "music lowered to 0 while playing";
}

TEST_F(Levels, TheEffectsVolumeScalesTheProgramsWavesAndTheKitsCues) {
    auto& output = platform::soundOutput();
    const ByteVector wave = makeWave(1800, 1.0);
    for (int percent : {100, 50, 10}) {
        SCOPED_TRACE(std::to_string(percent) + "%");
        platform::setEffectsVolume(percent);
        const int cue = levelOf(MIX_MAX_VOLUME, percent);
        ASSERT_TRUE(eventually([&] {
            return std::abs(Mix_Volume(int(kit::audio::Channel::Cue), -1) - cue) <= 1;
        })) << "the kit's cue channel is at "
            << Mix_Volume(int(kit::audio::Channel::Cue), -1);
        EXPECT_EQ(Mix_Volume(int(kit::audio::Channel::Voice), -1), MIX_MAX_VOLUME);
        // The same wave again: the copy the output keeps takes the new level too.
        output.playWave(wave, 0);
        ASSERT_TRUE(eventually([] { return !busyChannels().empty(); }));
        const int channel = busyChannels().front();
        ASSERT_NE(Mix_GetChunk(channel), nullptr);
        EXPECT_NEAR(Mix_GetChunk(channel)->volume, levelOf(MIX_MAX_VOLUME * kWaveShare, percent), 1);
        const std::size_t from = recordedFrames();
        const std::size_t heardFrom = onset(from, ms(2000));
        const double level = rms(recorded(heardFrom + ms(50), ms(300)));
        // 12000 amplitude, scaled by the wave's share and the percentage; RMS of a sine is 1/sqrt(2).
        const double expected = 12000 * kWaveShare * percent / 100.0 / std::sqrt(2.0);
        EXPECT_NEAR(level, expected, expected * 0.1 + 30) << "heard RMS";
        eventually([] { return busyChannels().empty(); });
    }
}

}  // namespace
