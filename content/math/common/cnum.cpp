// SPDX-License-Identifier: GPL-3.0-or-later
#include "cnum.h"

namespace sxxxs {

namespace {

const char* const kDigitHanzi[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kDigitPinyin[] = {"líng", "yī", "èr", "sān", "sì", "wǔ", "liù", "qī", "bā", "jiǔ"};

Words digit(int d) { return {QString::fromUtf8(kDigitHanzi[d]), QString::fromUtf8(kDigitPinyin[d])}; }

Words word(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

// The leading digit of a hundred or thousand: 一 takes its changed tone (一百 yì bǎi, 一千 yì qiān,
// both before a first- or third-tone syllable), and 2 may be 两.
Words leading(int d, Counting counting) {
    if (d == 1) return word("一", "yì");
    if (d == 2 && counting == Counting::BeforeMeasure) return word("两", "liǎng");
    return digit(d);
}

// 0–99, as the tail of a bigger number (`inside`: 10–19 are 一十 …) or on its own (十 …).
Words belowHundred(int value, bool inside) {
    const int tens = value / 10, ones = value % 10;
    Words w;
    if (tens > 0) {
        if (tens > 1 || inside) w += digit(tens);
        w += word("十", "shí");
    }
    if (ones > 0 || tens == 0) w += digit(ones);
    return w;
}

}  // namespace

Words& Words::operator+=(const Words& other) {
    hanzi += other.hanzi;
    if (!other.pinyin.isEmpty()) pinyin = pinyin.isEmpty() ? other.pinyin : pinyin + ' ' + other.pinyin;
    return *this;
}

Words operator+(Words a, const Words& b) { return a += b; }

Words number(int value, Counting counting) {
    if (value < 0 || value > 9999) return {QString::number(value), {}};
    if (value == 2 && counting == Counting::BeforeMeasure) return word("两", "liǎng");
    if (value < 100) return belowHundred(value, false);
    Words w;
    const int thousands = value / 1000, hundreds = value / 100 % 10, rest = value % 100;
    if (thousands > 0) w += leading(thousands, counting) + word("千", "qiān");
    if (hundreds > 0) {
        w += (thousands > 0 ? digit(hundreds) : leading(hundreds, counting)) + word("百", "bǎi");
    } else if (thousands > 0 && rest > 0) {
        w += digit(0);  // 一千零五, 一千零五十
    }
    if (rest > 0) {
        if (hundreds > 0 && rest < 10) w += digit(0);  // 一百零五
        w += belowHundred(rest, true);
    }
    return w;
}

QString yiBefore(int nextTone) { return QString::fromUtf8(nextTone == 4 ? "yí" : "yì"); }

Words counted(int value, const QString& measure, const QString& measurePinyin) {
    Words w;
    if (value == 1) {
        // Only a lone 一 changes its tone; 十一只 keeps yī.
        int tone = 1;
        for (QChar c : measurePinyin) {
            if (QStringLiteral("àèìòùǜ").contains(c))
                tone = 4;
            else if (QStringLiteral("áéíóúǘ").contains(c))
                tone = 2;
            else if (QStringLiteral("ǎěǐǒǔǚ").contains(c))
                tone = 3;
            if (c == ' ') break;
        }
        w = {QString::fromUtf8("一"), yiBefore(tone)};
    } else {
        w = number(value, Counting::BeforeMeasure);
    }
    return w + Words{measure, measurePinyin};
}

Words clockTime(int hour, int minute) {
    // The hour "一点" keeps yī so that it is not heard as 一点儿 (a little).
    Words w = hour == 2 ? word("两", "liǎng") : number(hour);
    w += word("点", "diǎn");
    switch (minute) {
        case 0:
            return w;
        case 15:
            return w + word("一刻", "yí kè");
        case 30:
            return w + word("半", "bàn");
        case 45:
            return w + word("三刻", "sān kè");
        default:
            if (minute < 10) w += digit(0);
            return w + number(minute) + word("分", "fēn");
    }
}

Words money(int jiao) {
    const int yuan = jiao / 10, rest = jiao % 10;
    Words w;
    if (yuan > 0) w += counted(yuan, QString::fromUtf8("元"), QString::fromUtf8("yuán"));
    if (rest > 0) {
        // After 元 the 角 is read with 二 (一元二角); alone it is 两角.
        if (yuan > 0 && rest == 2)
            w += digit(2) + word("角", "jiǎo");
        else
            w += counted(rest, QString::fromUtf8("角"), QString::fromUtf8("jiǎo"));
    }
    if (jiao == 0) w = word("零元", "líng yuán");
    return w;
}

}  // namespace sxxxs
