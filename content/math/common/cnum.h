// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers, times and money read aloud in Chinese, each with the pinyin the voice reads and the page
// shows. The words follow how a teacher says them: 二 when counting or inside a number (二十二), 两
// before a measure word (两只, 两点, 两元); 零 for a gap inside a number (一百零五); 一 takes its
// changed tone before a following syllable of the same word (一百 yì bǎi, 一只 yì zhī, 一刻 yí kè).
#include <QString>

namespace sxxxs {

// Chinese characters with one tone-marked syllable per character, separated by single spaces.
struct Words {
    QString hanzi;
    QString pinyin;
    Words& operator+=(const Words& other);
};
Words operator+(Words a, const Words& b);

enum class Counting { Plain, BeforeMeasure };

// 0–9999. Plain: 二, 十二, 二十, 一百零五 (as read in counting and in chants: yī, not yì, at the end).
// BeforeMeasure: 2 becomes 两 and a bare 2 in the hundreds or thousands too (两百), as when a measure
// word follows ("两只", "两百元").
Words number(int value, Counting counting = Counting::Plain);

// `value` followed by the measure word: counted("只", "zhī", 2) -> 两只 liǎng zhī; 1 -> 一只 yì zhī.
Words counted(int value, const QString& measure, const QString& measurePinyin);

// A time on the clock: minutes 0, 15, 30 or 45 (others read as "X点Y分").
// 3:00 三点, 3:30 三点半, 2:15 两点一刻, 2:45 两点三刻, 12:00 十二点.
Words clockTime(int hour, int minute);

// Money in 角 (10 角 = 1 元): 15 -> 一元五角, 20 -> 两元, 5 -> 五角, 102 -> 十元零二角.
Words money(int jiao);

// The tone-marked pinyin of a single syllable with the changed tone of 一 applied before a syllable of
// tone `nextTone` (4 -> yí, 1/2/3 -> yì).
QString yiBefore(int nextTone);

}  // namespace sxxxs
