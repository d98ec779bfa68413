// SPDX-License-Identifier: GPL-3.0-or-later
// Tones a child can hear: the pitch tracker, run on what the voice says, finds each syllable's
// contour as its tone says (level, rising, dipping or low falling, falling), and the shaped contours
// move over a clearly larger range than espeak-ng's own.
#include <gtest/gtest.h>
#include <cstdio>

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

}  // namespace
