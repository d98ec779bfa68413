// SPDX-License-Identifier: GPL-3.0-or-later
// The audio core alone (it opens the silent test device itself): sound of any rate is converted to
// the device's format, the kit's channels are out of reach of the program's "any free channel"
// plays, the heard time counts up while playing and stops with it, and the music's volume and pause
// are put back exactly.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <QTest>
#include <cmath>
#include <csignal>

#include "audio/mixer.h"

namespace {

std::vector<std::int16_t> tone(int rate, double seconds, double hz = 440) {
    std::vector<std::int16_t> s(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = std::int16_t(8000 * std::sin(2 * M_PI * hz * double(i) / rate));
    return s;
}

using kit::audio::Channel;

// Opening the device alone leaves SIGINT and SIGTERM as they were: the program still ends on them
// (SDL would otherwise turn them into quit events nobody reads).
TEST(Mixer, OpeningLeavesTheSignalsToTheProgram) {
    ASSERT_TRUE(kit::audio::ready());
    for (const int sig : {SIGTERM, SIGINT}) {
        struct sigaction now = {};
        ASSERT_EQ(sigaction(sig, nullptr, &now), 0);
        EXPECT_EQ(now.sa_handler, SIG_DFL) << "signal " << sig;
    }
}

TEST(Mixer, ConvertsAnyRateToTheDevice) {
    ASSERT_TRUE(kit::audio::ready());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    for (const int rate : {8000, 16000, 22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        ASSERT_TRUE(kit::audio::play(Channel::Cue, tone(rate, 0.5), rate));
        const Mix_Chunk* chunk = Mix_GetChunk(int(Channel::Cue));
        ASSERT_NE(chunk, nullptr);
        const double seconds = double(chunk->alen) / frameBytes / frequency;
        EXPECT_NEAR(seconds, 0.5, 0.01);
        kit::audio::halt(Channel::Cue);
    }
}

TEST(Mixer, HeardTimeFollowsPlayback) {
    ASSERT_TRUE(kit::audio::play(Channel::Voice, tone(22050, 0.6), 22050));
    EXPECT_TRUE(kit::audio::playing(Channel::Voice));
    long long last = 0;
    bool moved = false;
    for (int i = 0; i < 20 && kit::audio::playing(Channel::Voice); ++i) {
        QTest::qWait(20);
        const long long now = kit::audio::elapsedMs(Channel::Voice);
        if (now < 0) break;
        EXPECT_GE(now, last);
        EXPECT_LE(now, 600);
        moved = moved || now > 0;
        last = now;
    }
    EXPECT_TRUE(moved);
    kit::audio::halt(Channel::Voice);
    EXPECT_FALSE(kit::audio::playing(Channel::Voice));
    EXPECT_EQ(kit::audio::elapsedMs(Channel::Voice), -1);
    // A sound that ends by itself is no longer playing.
    ASSERT_TRUE(kit::audio::play(Channel::Tune, tone(44100, 0.05), 44100));
    QTest::qWait(400);
    EXPECT_FALSE(kit::audio::playing(Channel::Tune));
    EXPECT_EQ(kit::audio::elapsedMs(Channel::Tune), -1);
}

TEST(Mixer, ProgramPlaysNeverTakeTheKitsChannels) {
    ASSERT_TRUE(kit::audio::play(Channel::Voice, tone(22050, 2.0), 22050));
    std::vector<std::int16_t> silence(44100 / 5 * 2);
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(silence.data()), Uint32(silence.size() * 2));
    ASSERT_NE(chunk, nullptr);
    for (int i = 0; i < 4; ++i) {
        const int channel = Mix_PlayChannel(-1, chunk, 0);
        if (channel < 0) break;  // every free channel taken: none of them was ours
        EXPECT_GE(channel, 3);
    }
    EXPECT_TRUE(kit::audio::playing(Channel::Voice));
    Mix_HaltChannel(-1);
    Mix_FreeChunk(chunk);
    EXPECT_FALSE(kit::audio::playing(Channel::Voice));
}

TEST(Mixer, MusicVolumeAndPauseRestoredExactly) {
    ASSERT_TRUE(kit::audio::ready());
    Mix_VolumeMusic(83);
    kit::audio::duckMusic();
    const int ducked = Mix_VolumeMusic(-1);
    EXPECT_LT(ducked, 83);
    EXPECT_GT(ducked, 0);
    kit::audio::duckMusic();
    kit::audio::unduckMusic();
    EXPECT_EQ(Mix_VolumeMusic(-1), ducked);  // still inside the outer duck
    kit::audio::unduckMusic();
    EXPECT_EQ(Mix_VolumeMusic(-1), 83);
    kit::audio::unduckMusic();  // one too many changes nothing
    EXPECT_EQ(Mix_VolumeMusic(-1), 83);
    // No music playing: pausing and resuming leave it so.
    kit::audio::pauseMusic();
    kit::audio::pauseMusic();
    kit::audio::resumeMusic();
    kit::audio::resumeMusic();
    EXPECT_EQ(Mix_PausedMusic(), 0);
}

}  // namespace
