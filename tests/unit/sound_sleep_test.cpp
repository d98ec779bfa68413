// SPDX-License-Identifier: GPL-3.0-or-later
// The sound device sleeps while nothing plays: after a short silence it is closed and SDL's audio
// thread is gone (so it wakes nobody, and the sound server may suspend its sink), and the next sound,
// the program's own or the content kit's, opens it again at once and is played. Through the
// platform's sound API on SDL's silent driver, which runs its thread like a real device's.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>

#include "audio/mixer.h"
#include "platform/sound/kit_channels.h"
#include "platform/sound/sound.h"

namespace {

using platform::ByteVector;
using Clock = std::chrono::steady_clock;

const bool kSilentDriver = [] {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    return true;
}();

// SDL names its audio thread "SDLAudioP<n>" (playback).
int audioThreads() {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        std::getline(comm, name);
        if (name.rfind("SDLAudio", 0) == 0) ++count;
    }
    return count;
}

bool deviceOpen() {
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    return Mix_QuerySpec(&frequency, &format, &channels) != 0;
}

// Whether a channel plays: asked only while the device is open and settled (the mixer's channel
// table is rebuilt when it opens).
int playingChannels() {
    if (!deviceOpen()) return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return deviceOpen() ? Mix_Playing(-1) : 0;
}

// Polls `condition` until it holds or `limitMs` pass; returns the milliseconds it took, -1 if never.
double waitFor(const std::function<bool()>& condition, int limitMs) {
    const auto start = Clock::now();
    while (Clock::now() - start < std::chrono::milliseconds(limitMs)) {
        if (condition()) return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return -1;
}

void putLe(ByteVector& bytes, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A mono 8-bit 44.1 kHz WAV of a sine, like the program's own cues.
ByteVector makeWave(double seconds) {
    const auto count = static_cast<std::uint32_t>(seconds * 44100);
    ByteVector bytes = {'R', 'I', 'F', 'F'};
    putLe(bytes, 36 + count, 4);
    for (char c : std::string("WAVEfmt ")) bytes.push_back(static_cast<std::uint8_t>(c));
    for (std::uint32_t v : {16u, 1u, 1u, 44100u, 44100u, 1u, 8u})
        putLe(bytes, v, v == 16u || v == 44100u ? 4 : 2);
    for (char c : std::string("data")) bytes.push_back(static_cast<std::uint8_t>(c));
    putLe(bytes, count, 4);
    for (std::uint32_t i = 0; i < count; ++i)
        bytes.push_back(static_cast<std::uint8_t>(128 + 60 * std::sin(2 * M_PI * 660 * i / 44100)));
    return bytes;
}

class SoundSleep : public testing::Test {
protected:
    // The program's output, which the test program's start-up has begun to open.
    static void SetUpTestSuite() {
        platform::soundOutput();
        ASSERT_GE(waitFor(deviceOpen, 5000), 0) << "the device never opened";
    }

    // Until the device sleeps: silence of two seconds, and then some.
    static void waitForSleep() {
        ASSERT_GE(waitFor([] { return !deviceOpen() && audioThreads() == 0; }, 5000), 0)
            << "the device stayed open while silent";
    }
};

TEST_F(SoundSleep, SleepsWhileSilentAndWakesForTheNextWave) {
    const ByteVector wave = makeWave(0.2);
    platform::soundOutput().playWave(wave, 0);
    ASSERT_GE(waitFor([] { return playingChannels() > 0; }, 1000), 0);
    EXPECT_GT(audioThreads(), 0);
    waitForSleep();
    // Asleep it stays asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(deviceOpen());
    EXPECT_EQ(audioThreads(), 0);

    platform::soundOutput().playWave(wave, 0);
    const double woke = waitFor([] { return playingChannels() > 0; }, 2000);
    ASSERT_GE(woke, 0) << "the next wave was not played";
    EXPECT_GT(audioThreads(), 0);
    // The channels are as the program set them up: its own and the kit's reserved ones.
    EXPECT_EQ(Mix_AllocateChannels(-1), platform::kit_channels::kMixChannels);
}

TEST_F(SoundSleep, StaysAwakeWhileASoundPlays) {
    waitForSleep();
    // Longer than the wait below even where the silent driver runs a little fast.
    platform::soundOutput().playWave(makeWave(5.0), 0);
    ASSERT_GE(waitFor([] { return playingChannels() > 0; }, 1000), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2600));
    EXPECT_TRUE(deviceOpen());
    EXPECT_GT(playingChannels(), 0);
}

TEST_F(SoundSleep, TheKitWakesTheDeviceBeforeItPlays) {
    waitForSleep();
    std::vector<std::int16_t> speech(22050 / 2);
    for (std::size_t i = 0; i < speech.size(); ++i)
        speech[i] = std::int16_t(8000 * std::sin(2 * M_PI * 220 * double(i) / 22050));
    // Played on the caller's thread, as the kit does: the device is open when play() returns.
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Voice, speech, 22050));
    EXPECT_TRUE(deviceOpen());
    EXPECT_TRUE(kit::audio::playing(kit::audio::Channel::Voice));
    // On the program's device, not one the kit opened for itself.
    EXPECT_EQ(Mix_AllocateChannels(-1), platform::kit_channels::kMixChannels);
    // And the device does not fall asleep under the kit's sound.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(deviceOpen());
    kit::audio::halt(kit::audio::Channel::Voice);
    waitForSleep();
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Cue, speech, 22050));
    EXPECT_TRUE(kit::audio::playing(kit::audio::Channel::Cue));
}

}  // namespace

namespace {

// Ending the program while its device sleeps closes nothing twice and asks the closed mixer
// nothing; a new output opens the device as at start-up.
TEST_F(SoundSleep, EndsCleanlyWhileAsleep) {
    waitForSleep();
    platform::installSoundOutput(nullptr);
    platform::soundOutput().playWave(makeWave(0.2), 0);
    EXPECT_GE(waitFor([] { return playingChannels() > 0; }, 3000), 0);
}

}  // namespace
