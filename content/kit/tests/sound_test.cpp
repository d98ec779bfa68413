// SPDX-License-Identifier: GPL-3.0-or-later
// The kit's cues and tunes, measured: cues are soft (peak and loudness bounded, no clipping) and start
// and end without a click; a rendered tune holds the notes asked for, at their pitch and length.
#include <gtest/gtest.h>
#include <QTest>
#include <algorithm>
#include <cmath>

#include "kit/sound.h"
#include "ui/cues.h"

namespace {

double rms(const std::vector<std::int16_t>& s, size_t from, size_t to) {
    double sum = 0;
    to = std::min(to, s.size());
    if (to <= from) return 0;
    for (size_t i = from; i < to; ++i) sum += double(s[i]) * s[i];
    return std::sqrt(sum / double(to - from));
}

// The strongest period by autocorrelation, as a frequency (Hz), searched between 80 and 1200 Hz.
double pitch(const std::vector<std::int16_t>& s, size_t from, size_t length, int rate) {
    double best = 0;
    int bestLag = 0;
    for (int lag = rate / 1200; lag <= rate / 80; ++lag) {
        double sum = 0;
        for (size_t i = from; i < from + length; ++i) sum += double(s[i]) * s[i + lag];
        if (sum > best) {
            best = sum;
            bestLag = lag;
        }
    }
    return bestLag ? double(rate) / bestLag : 0;
}

TEST(Cues, SoftAndClickFree) {
    const struct {
        kit::Cue cue;
        const char* name;
    } cues[] = {{kit::Cue::Tap, "tap"},         {kit::Cue::Success, "success"}, {kit::Cue::Wrong, "wrong"},
                {kit::Cue::Star, "star"},       {kit::Cue::Pop, "pop"},         {kit::Cue::Whoosh, "whoosh"},
                {kit::Cue::LevelUp, "levelup"}, {kit::Cue::Snap, "snap"}};
    for (const auto& c : cues) {
        SCOPED_TRACE(c.name);
        const auto s = kit::cueSamples(c.cue);
        ASSERT_FALSE(s.empty());
        const double seconds = double(s.size()) / kit::cueSampleRate();
        EXPECT_GT(seconds, 0.02);
        EXPECT_LT(seconds, 1.5);
        int peak = 0;
        for (auto v : s) peak = std::max(peak, std::abs(int(v)));
        // Loud enough to hear, well below full scale, never clipped.
        EXPECT_GT(peak, 8000);
        EXPECT_LT(peak, 16000);
        EXPECT_GT(rms(s, 0, s.size()), 600);
        // No click: the first and last milliseconds are quiet.
        EXPECT_LT(std::abs(int(s.front())), 400);
        EXPECT_LT(rms(s, s.size() - 44, s.size()), 400);
    }
    // The wrong-answer cue is gentle: lower and no louder than the success cue.
    const auto wrong = kit::cueSamples(kit::Cue::Wrong), success = kit::cueSamples(kit::Cue::Success);
    EXPECT_LE(rms(wrong, 0, wrong.size()), rms(success, 0, success.size()) * 1.2);
    EXPECT_LT(pitch(wrong, 0, 2000, 44100), pitch(success, 0, 2000, 44100));
}

TEST(Tunes, RenderedAtTheirPitchAndLength) {
    kit::Tune tune;
    tune.tempo = 120;                          // half a second a beat
    tune.melody = {{69, 2}, {0, 1}, {57, 2}};  // A4 for a second, a rest, A3 for a second
    const kit::Pcm pcm = kit::renderTune(tune);
    ASSERT_FALSE(pcm.samples.empty()) << "no General MIDI sound font?";
    EXPECT_EQ(pcm.sampleRate, 44100);
    const int r = pcm.sampleRate;
    const double seconds = double(pcm.samples.size()) / r;
    EXPECT_GT(seconds, 2.4);
    EXPECT_LT(seconds, 4.5);
    EXPECT_NEAR(pitch(pcm.samples, r / 4, 4096, r), 440.0, 440.0 * 0.03);
    EXPECT_NEAR(pitch(pcm.samples, r * 3 / 2 + r / 4, 4096, r), 220.0, 220.0 * 0.03);
    // Sound during the notes; much less during the rest.
    const double during = rms(pcm.samples, r / 4, r * 3 / 4);
    EXPECT_GT(during, 500);
    EXPECT_LT(rms(pcm.samples, r * 5 / 4, r * 3 / 2 - r / 10), during / 3);
    int peak = 0;
    for (auto v : pcm.samples) peak = std::max(peak, std::abs(int(v)));
    EXPECT_LT(peak, 32000);

    // A bass line adds sound below the melody without changing the length much.
    tune.bass = {{45, 5}};
    const kit::Pcm both = kit::renderTune(tune);
    EXPECT_GT(rms(both.samples, r * 5 / 4, r * 3 / 2 - r / 10),
              rms(pcm.samples, r * 5 / 4, r * 3 / 2 - r / 10) * 2);
}

TEST(Tunes, PlayerSignalsEveryNoteAndFinishesWithoutADevice) {
    // The tests run with SDL's dummy driver or none: notes must still advance by the clock.
    kit::Tune tune;
    tune.tempo = 240;
    tune.melody = {{60, 1}, {62, 1}, {64, 1}, {65, 1}};
    std::vector<int> heard;
    bool finished = false;
    auto& player = kit::tunePlayer();
    const auto a =
        QObject::connect(&player, &kit::TunePlayer::noteStarted, [&](int i) { heard.push_back(i); });
    const auto b = QObject::connect(&player, &kit::TunePlayer::finished, [&] { finished = true; });
    player.play(tune);
    EXPECT_TRUE(player.playing());
    for (int i = 0; i < 400 && !finished; ++i) QTest::qWait(20);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(player.playing());
    EXPECT_EQ(heard, (std::vector<int>{0, 1, 2, 3}));
    QObject::disconnect(a);
    QObject::disconnect(b);
}

}  // namespace

namespace {

TEST(Tunes, AStopBeforeTheSoundStartsLeavesNothingBehind) {
    // The tune renders on a thread; stopped meanwhile, it must never start afterwards.
    kit::Tune tune;
    tune.tempo = 240;
    tune.melody = {{60, 1}, {64, 1}};
    auto& player = kit::tunePlayer();
    int notes = 0, finishes = 0;
    const auto a = QObject::connect(&player, &kit::TunePlayer::noteStarted, [&](int) { ++notes; });
    const auto b = QObject::connect(&player, &kit::TunePlayer::finished, [&] { ++finishes; });
    player.play(tune);
    player.stop();
    EXPECT_FALSE(player.playing());
    QTest::qWait(1500);
    EXPECT_EQ(notes, 0);
    EXPECT_EQ(finishes, 0);
    EXPECT_FALSE(player.playing());
    // A newer play() wins over an older one still rendering.
    kit::Tune other = tune;
    other.melody = {{67, 1}};
    player.play(tune);
    player.play(other);
    for (int i = 0; i < 400 && finishes == 0; ++i) QTest::qWait(20);
    EXPECT_EQ(notes, 1);
    EXPECT_EQ(finishes, 1);
    QObject::disconnect(a);
    QObject::disconnect(b);
}

}  // namespace
