// SPDX-License-Identifier: GPL-3.0-or-later
// Tones a child can hear: the pitch tracker, run on what the voice says, finds each syllable's
// contour as its tone says (level, rising, dipping or low falling, falling), and the shaped contours
// move over a clearly larger range than espeak-ng's own.
#include <gtest/gtest.h>
#include <cmath>
#include <cstdio>
#include <vector>

#include "tone_table.h"
#include "voice/tones.h"

namespace {

const struct {
    const char* pinyin;
    const char* hanzi;
} kTexts[] = {
    {"mā má mǎ mà", ""},
    {"mā, má, mǎ, mà.", ""},
    {"bā bá bǎ bà", ""},
    {"yī yí yǐ yì", ""},
    {"xiǎo gǒu zài nǎ lǐ?", "小狗在哪里？"},
    {"wǒ men yì qǐ qù gōng yuán wán ba.", "我们一起去公园玩吧。"},
    {"tiān shàng yǒu hěn duō xīng xing.", "天上有很多星星。"},
    {"mā ma, wǒ ài nǐ!", "妈妈，我爱你！"},
};

TEST(Tones, EachSyllableHasItsToneShape) {
    for (const auto& text : kTexts) {
        SCOPED_TRACE(text.pinyin);
        const auto rows =
            kit::tonetable::measure(QString::fromUtf8(text.pinyin), QString::fromUtf8(text.hanzi));
        ASSERT_FALSE(rows.empty());
        for (const auto& row : rows) {
            SCOPED_TRACE(qPrintable(row.syllable));
            const auto want = kit::tonetable::expected(row.spokenTone, row.beforePause);
            EXPECT_STREQ(kit::pitch::name(row.shape.contour), kit::pitch::name(want))
                << "start " << row.shape.startSt << " end " << row.shape.endSt << " range "
                << row.shape.rangeSt;
        }
    }
}

TEST(Tones, ShapedContoursMoveFurtherThanEspeaksOwn) {
    double plain = 0, shaped = 0;
    int moving = 0;
    for (const auto& text : kTexts) {
        kit::tones::setEnabled(false);
        const auto before =
            kit::tonetable::measure(QString::fromUtf8(text.pinyin), QString::fromUtf8(text.hanzi));
        kit::tones::setEnabled(true);
        const auto after =
            kit::tonetable::measure(QString::fromUtf8(text.pinyin), QString::fromUtf8(text.hanzi));
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            const int t = after[k].spokenTone;
            if (t == 1 || t == 5) {
                EXPECT_LT(after[k].shape.rangeSt, 2.0) << qPrintable(after[k].syllable);  // level stays level
                continue;
            }
            plain += before[k].shape.rangeSt;
            shaped += after[k].shape.rangeSt;
            ++moving;
        }
    }
    ASSERT_GT(moving, 10);
    std::printf("rising, dipping and falling syllables: %d, mean range %.1f semitones plain, %.1f shaped\n",
                moving, plain / moving, shaped / moving);
    // Rising, dipping and falling syllables move on average at least 1.5 semitones more.
    EXPECT_GT(shaped / moving, plain / moving + 1.5)
        << "plain " << plain / moving << " shaped " << shaped / moving;
}

TEST(Tones, ContourLevels) {
    // The five-level targets themselves: tone 1 high, 2 ends high from the middle, 3 bottoms out low,
    // 4 starts high and ends low; a neutral tone after tone 3 sits above one after tone 4.
    using kit::tones::level;
    EXPECT_GE(level(1, false, 0, 0.0), 4.5);
    EXPECT_GE(level(1, false, 0, 1.0), 4.5);
    EXPECT_LE(level(2, false, 0, 0.0), 3.5);
    EXPECT_GE(level(2, false, 0, 1.0), 4.5);
    EXPECT_LE(level(3, true, 0, 0.5), 1.5);
    EXPECT_GE(level(3, true, 0, 1.0), 3.0);
    EXPECT_LE(level(3, false, 0, 1.0), 1.5);
    EXPECT_GE(level(4, false, 0, 0.0), 4.5);
    EXPECT_LE(level(4, false, 0, 1.0), 1.5);
    EXPECT_GT(level(5, false, 3, 0.5), level(5, false, 4, 0.5));
}

// A vowel-like sound (pulses through two resonances) whose period steps from 4 to 5 ms half-way,
// as espeak-ng's pitch steps where one syllable runs into the next, shaped to a level tone: the
// shaped periods are the tone's own, also across the step. Where the analysis marks could not follow
// such a step they fell between the voice's pulses, and the shaped voice stumbled there (one period
// a fifth too long, the next too short), heard as a crack and measured as jitter.
TEST(Tones, ShapedPeriodsStayEvenWhereTheVoiceStepsItsPitch) {
    constexpr int kRate = 22050;
    constexpr double kTargetHz = 220;
    std::vector<std::int16_t> samples(kRate * 4 / 10, 0);
    std::vector<double> wave(samples.size(), 0.0);
    for (double pulse = 0.01 * kRate; pulse < samples.size();
         pulse += (pulse < samples.size() / 2 ? 0.004 : 0.005) * kRate) {
        for (int i = int(std::ceil(pulse)); i < int(samples.size()) && i < pulse + 0.004 * kRate; ++i) {
            const double t = (i - pulse) / kRate;
            wave[i] +=
                std::exp(-t / 0.0012) * (std::sin(2 * M_PI * 700 * t) + 0.6 * std::sin(2 * M_PI * 1200 * t));
        }
    }
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(std::lround(9000 * wave[i]));
    kit::reading::Syllable level;
    level.spokenTone = 1;
    kit::tones::shape(samples, kRate, {0}, {level}, kTargetHz);

    // The shaped pulses, one a wanted period after the other: the highest peak within a third of a
    // period of where the last one puts the next.
    const double period = kRate / kTargetHz;
    std::vector<double> peaks;
    int at = int(0.05 * kRate);
    for (int i = at; i < at + int(period); ++i) {
        if (samples[i] > samples[at]) at = i;
    }
    while (at + 1.4 * period < 0.35 * kRate) {
        peaks.push_back(at);
        const int from = int(at + 0.67 * period), to = int(at + 1.33 * period);
        at = from;
        for (int i = from; i <= to; ++i) {
            if (samples[i] > samples[at]) at = i;
        }
    }
    ASSERT_GT(peaks.size(), 50u);
    double worst = 0;
    for (std::size_t k = 1; k < peaks.size(); ++k) {
        worst = std::max(worst, std::abs(peaks[k] - peaks[k - 1] - period) / period);
    }
    // A sample either side of the wanted period (2 % at 220 Hz) is rounding; the stumble was 20 %.
    EXPECT_LT(worst, 0.05) << "worst period " << worst * 100 << " % off the wanted one";
}

}  // namespace
