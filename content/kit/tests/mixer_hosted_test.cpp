// SPDX-License-Identifier: GPL-3.0-or-later
// The audio core inside a program that has opened the mixer already (as Kalindo does, here at
// 48 kHz): the kit uses that device, opens no second one, and converts to its rate.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <cmath>

#include "audio/mixer.h"

namespace {

TEST(HostedMixer, UsesTheProgramsDevice) {
    ASSERT_TRUE(kit::audio::ready());
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);  // opened once, by the program
    EXPECT_EQ(frequency, 48000);
    EXPECT_EQ(Mix_AllocateChannels(-1), 32);  // the program's channel count is left as it was
    std::vector<std::int16_t> beep(22050);
    for (std::size_t i = 0; i < beep.size(); ++i) beep[i] = std::int16_t(6000 * std::sin(i * 0.1));
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Voice, beep, 22050));
    const Mix_Chunk* chunk = Mix_GetChunk(int(kit::audio::Channel::Voice));
    ASSERT_NE(chunk, nullptr);
    EXPECT_NEAR(double(chunk->alen) / (2 * channels) / frequency, 1.0, 0.01);
    kit::audio::halt(kit::audio::Channel::Voice);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(48000, AUDIO_S16SYS, 2, 1024) != 0) {
        std::fprintf(stderr, "no audio device, not even the silent one: %s\n", SDL_GetError());
        return 1;
    }
    Mix_AllocateChannels(32);
    const int result = RUN_ALL_TESTS();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return result;
}
