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

// A vowel-like sound: pulses through two resonances, a period apart as `period` (s, at each
// pulse's time) has it; where it gives 0 there is silence.
template <typename Period>
std::vector<std::int16_t> pulses(int rate, double seconds, Period period) {
    std::vector<std::int16_t> samples(std::size_t(rate * seconds), 0);
    std::vector<double> wave(samples.size(), 0.0);
    for (double pulse = 0.01 * rate; pulse < samples.size();) {
        const double p = period(pulse / rate);
        if (p <= 0) {
            pulse += 0.001 * rate;
            continue;
        }
        for (int i = int(std::ceil(pulse)); i < int(samples.size()) && i < pulse + 0.004 * rate; ++i) {
            const double t = (i - pulse) / rate;
            wave[i] +=
                std::exp(-t / 0.0012) * (std::sin(2 * M_PI * 700 * t) + 0.6 * std::sin(2 * M_PI * 1200 * t));
        }
        pulse += p * rate;
    }
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = std::int16_t(std::lround(9000 * wave[i]));
    return samples;
}

// The shaped sound's pulses between `from` and `to` (s): from the highest peak of the first period,
// each next one the highest peak within a third of a period of where the last period puts it, to a
// fraction of a sample.
std::vector<double> pulseTimes(const std::vector<std::int16_t>& x, int rate, double from, double to,
                               double firstPeriod) {
    auto highest = [&](int a, int b) {
        int at = a;
        for (int i = a; i <= b; ++i) {
            if (x[i] > x[at]) at = i;
        }
        const double s0 = x[at - 1], s1 = x[at], s2 = x[at + 1];
        const double denom = s0 - 2 * s1 + s2;
        return at + (denom < 0 ? 0.5 * (s0 - s2) / denom : 0.0);
    };
    std::vector<double> peaks{highest(int(from * rate), int(from * rate + firstPeriod))};
    double period = firstPeriod;
    while (peaks.back() + 1.4 * period < to * rate && period > 0.5 * firstPeriod) {
        const double last = peaks.back();
        peaks.push_back(highest(int(last + 0.67 * period), int(last + 1.33 * period)));
        period = peaks.back() - last;
    }
    return peaks;
}

// Shaped to a level and to a dipping tone, from a steady voice and from one that steps its pitch:
// every shaped period lies on the smooth track of its neighbours (and, level, at the wanted
// period). Where the analysis marks could not follow the step they fell between the voice's
// pulses, and the shaped voice stumbled there (one period a third off), heard as a crack.
TEST(Tones, ShapedPeriodsFollowASmoothTrack) {
    constexpr int kRate = 22050;
    constexpr double kTopHz = 220;
    const struct {
        bool stepping;
        int tone;
    } cases[] = {{false, 1}, {true, 1}, {false, 3}, {true, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "tone " << c.tone << (c.stepping ? ", stepping voice" : ""));
        // 4 ms apart, or stepping to 5 ms half-way (as espeak-ng's pitch steps where one syllable
        // runs into the next).
        std::vector<std::int16_t> samples =
            pulses(kRate, 0.4, [&](double t) { return c.stepping && t >= 0.2 ? 0.005 : 0.004; });
        kit::reading::Syllable syllable;
        syllable.spokenTone = c.tone;
        syllable.beforePause = true;
        kit::tones::shape(samples, kRate, {0}, {syllable}, kTopHz);
        // The period the tone wants a tenth of the way in (the voice starts 10 ms in, the pulses are
        // followed from 50 ms), on the scale's three semitones a level.
        const double startHz = kTopHz * std::pow(2.0, (kit::tones::level(c.tone, true, 0, 0.1) - 5) * 3 / 12);
        const std::vector<double> peaks = pulseTimes(samples, kRate, 0.05, 0.35, kRate / startHz);
        ASSERT_GT(peaks.size(), 25u);
        double offTrack = 0, offLevel = 0;
        for (std::size_t k = 1; k + 1 < peaks.size(); ++k) {
            const double period = peaks[k] - peaks[k - 1], next = peaks[k + 1] - peaks[k];
            offTrack = std::max(offTrack, std::abs(next - period) / period);
            if (c.tone == 1) offLevel = std::max(offLevel, std::abs(period - kRate / kTopHz) / period);
        }
        // The dip glides by 2-3 % a period at its steepest; the stumble was 20-30 %.
        EXPECT_LT(offTrack, 0.05) << "neighbouring periods differ by up to " << offTrack * 100 << " %";
        EXPECT_LT(offLevel, 0.03) << "a level period " << offLevel * 100 << " % off the wanted one";
    }
}

// Two syllables, the first one's vowel running on past where espeak-ng says the second begins,
// then a consonant's silence and the second one's vowel: the run-on periods keep the first one's
// wanted pitch. They kept espeak-ng's own and the voice jumped to it before the consonant.
TEST(Tones, AVowelRunningIntoTheNextSyllableKeepsItsPitch) {
    constexpr int kRate = 22050;
    constexpr double kTopHz = 260;
    std::vector<std::int16_t> samples =
        pulses(kRate, 0.5, [](double t) { return t < 0.2 || t >= 0.26 ? 0.005 : 0.0; });
    kit::reading::Syllable first, second;
    first.spokenTone = second.spokenTone = 1;
    second.beforePause = true;
    kit::tones::shape(samples, kRate, {0, int(0.14 * kRate)}, {first, second}, kTopHz);
    const std::vector<double> peaks = pulseTimes(samples, kRate, 0.03, 0.19, kRate / kTopHz);
    ASSERT_GT(peaks.size(), 30u);
    double worst = 0;
    for (std::size_t k = 1; k < peaks.size(); ++k)
        worst = std::max(worst, std::abs(peaks[k] - peaks[k - 1] - kRate / kTopHz) / (kRate / kTopHz));
    // Tone 1 eases down a tenth of a level (1.7 %); espeak-ng's own period here is 30 % longer.
    EXPECT_LT(worst, 0.04) << "a period " << worst * 100 << " % off the wanted one";
}

}  // namespace
