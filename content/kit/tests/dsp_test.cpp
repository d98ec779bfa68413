// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's sound path between the synthesiser and the device: the resampler leaves no audible
// mirror images or aliases, keeps the band it should, and the limiter holds a loud mix below full
// scale while leaving quieter sound exactly as it was.
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <random>

#include "audio/dsp.h"
#include "audio/mixer.h"
#include "audio/tone_level.h"

namespace {

namespace dsp = kit::audio::dsp;

using kit::audio::tonelevel::amplitudeAt;
using kit::audio::tonelevel::db;
using kit::audio::tonelevel::sine;

struct ImageCase {
    int from, to;
    double hz;     // the tone
    double image;  // where its mirror image (or alias) would land
};

TEST(Resampler, MirrorImagesAndAliasesAreFarDown) {
    // Speech at 22.05 kHz up to the device's 44.1: a tone at f mirrors to 22050 − f. Down from
    // 48 kHz, a tone above the new band folds to 44100 − f unless it is filtered away first.
    const ImageCase cases[] = {
        {22050, 44100, 1000, 21050},  {22050, 44100, 3000, 19050},  {22050, 44100, 6000, 16050},
        {22050, 44100, 9000, 13050},  {22050, 44100, 10000, 12050}, {16000, 44100, 5000, 11000},
        {48000, 44100, 23000, 21100}, {8000, 44100, 3000, 5000},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " at " << c.hz << " Hz");
        const std::vector<float> out = dsp::resample(sine(c.from, 1.0, c.hz, 20000), c.from, c.to);
        ASSERT_NEAR(double(out.size()), double(c.to), c.to * 0.002);
        const double image = amplitudeAt(out, c.to, c.image);
        // Against the tone's own level (or, for a tone that must be filtered out, its input level).
        EXPECT_LT(db(image / 20000), -70.0);
        if (c.hz < c.to / 2 * 0.9 && c.hz < c.from / 2 * 0.9) {
            EXPECT_NEAR(db(amplitudeAt(out, c.to, c.hz) / 20000), 0.0, 0.1);
        }
    }
}

TEST(Resampler, EqualRatesAndEmptyInput) {
    const std::vector<std::int16_t> in = sine(44100, 0.1, 440, 1000);
    const std::vector<float> same = dsp::resample(in, 44100, 44100);
    ASSERT_EQ(same.size(), in.size());
    for (std::size_t i = 0; i < in.size(); ++i) ASSERT_EQ(same[i], float(in[i]));
    EXPECT_TRUE(dsp::resample({}, 22050, 44100).empty());
    EXPECT_TRUE(dsp::resample(in, 0, 44100).empty());
}

// A loud mix: the voice near full scale, a cue on top and noise bursts, summed beyond 16 bits.
std::vector<float> loudMix(int rate, double seconds) {
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0, 6000);
    std::vector<float> x(std::size_t(rate * seconds));
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double t = double(i) / rate;
        x[i] = float(30000 * std::sin(2 * M_PI * 220 * t) + 15000 * std::sin(2 * M_PI * 1760 * t));
        if (int(t * 10) % 3 == 0) x[i] += noise(random);
    }
    return x;
}

TEST(Limiter, NothingReachesFullScaleInALoudMix) {
    for (const int rate : {22050, 44100, 48000}) {
        SCOPED_TRACE(rate);
        std::vector<float> x = loudMix(rate, 2.0);
        ASSERT_GT(*std::max_element(x.begin(), x.end()), 40000.f);  // the mix really is over
        dsp::limit(x, rate);
        const std::vector<std::int16_t> out = dsp::toInt16(x);
        int peak = 0;
        for (std::int16_t s : out) peak = std::max(peak, std::abs(int(s)));
        EXPECT_LE(peak, int(dsp::kCeiling) + 1);
        EXPECT_LT(peak, 32767);
        // Held, not silenced: the mix stays loud.
        EXPECT_GT(peak, int(dsp::kCeiling * 0.95f));
    }
}

TEST(Limiter, QuietSoundIsUntouchedAndTheGainComesBack) {
    const int rate = 44100;
    std::vector<float> quiet(rate / 2);
    for (std::size_t i = 0; i < quiet.size(); ++i)
        quiet[i] = float(20000 * std::sin(2 * M_PI * 500 * double(i) / rate));
    std::vector<float> x = quiet;
    dsp::limit(x, rate);
    EXPECT_EQ(x, quiet);

    // One loud burst of 20 ms, then the quiet tone again: half a second later it is back to its
    // level, and before the burst the gain starts falling no earlier than the look-ahead.
    std::vector<float> y = quiet;
    y.insert(y.end(), quiet.begin(), quiet.end());
    const std::size_t burst = quiet.size();
    for (std::size_t i = burst; i < burst + rate / 50; ++i) y[i] *= 3;
    dsp::limit(y, rate);
    for (std::size_t i = 0; i + rate / 500 < burst; ++i) ASSERT_EQ(y[i], quiet[i]) << i;
    std::vector<float> late(y.end() - rate / 10, y.end());
    EXPECT_NEAR(db(amplitudeAt(late, rate, 500) / 20000), 0.0, 0.2);
    // No click: the gain never steps by more than a few percent between neighbouring samples.
    for (std::size_t i = burst - rate / 100; i < burst + rate / 20; ++i) {
        const double a = std::abs(quiet[i % quiet.size()]) > 2000 ? y[i] / quiet[i % quiet.size()] : -1;
        const double b =
            std::abs(quiet[(i + 1) % quiet.size()]) > 2000 ? y[i + 1] / quiet[(i + 1) % quiet.size()] : -1;
        if (a > 0 && b > 0 && i + 1 != burst && i + 1 != burst + rate / 50) {
            ASSERT_LT(std::abs(a - b), 0.05) << i;
        }
    }
}

TEST(Limiter, TheKitsLoudSoundIsHeldBelowFullScaleOnTheDevice) {
    ASSERT_TRUE(kit::audio::ready());
    // Speech as loud as 16 bits go, at the synthesiser's rate: resampling alone would overshoot.
    std::vector<std::int16_t> loud = sine(22050, 0.5, 300, 32767);
    for (std::size_t i = 0; i < loud.size(); i += 37) loud[i] = (i / 37) % 2 ? 32767 : -32768;
    ASSERT_TRUE(kit::audio::play(kit::audio::Channel::Voice, loud, 22050));
    const Mix_Chunk* chunk = Mix_GetChunk(int(kit::audio::Channel::Voice));
    ASSERT_NE(chunk, nullptr);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    int peak = 0;
    for (Uint32 i = 0; i < chunk->alen / 2; ++i) peak = std::max(peak, std::abs(int(samples[i])));
    kit::audio::halt(kit::audio::Channel::Voice);
    EXPECT_LE(peak, int(dsp::kCeiling) + 1);
    EXPECT_GT(peak, 25000);
}

}  // namespace
