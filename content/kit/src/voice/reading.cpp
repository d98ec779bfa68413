// SPDX-License-Identifier: GPL-3.0-or-later
#include "voice/reading.h"

#include "kit/pinyin.h"

namespace kit::reading {

namespace {

constexpr const char16_t* kDigits[] = {u"líng", u"yī",  u"èr", u"sān", u"sì",
                                       u"wǔ",   u"liù", u"qī", u"bā",  u"jiǔ"};

// The pause a punctuation mark makes, as the ASCII mark espeak-ng understands; 0 for none.
char pauseOf(QChar c) {
    switch (c.unicode()) {
        case u'，':
        case u',':
        case u'、':
        case u'；':
        case u';':
        case u'：':
        case u':':
            return ',';
        case u'。':
        case u'.':
        case u'…':
            return '.';
        case u'？':
        case u'?':
            return '?';
        case u'！':
        case u'!':
            return '!';
        default:
            return 0;
    }
}

struct Token {
    QString syllable;  // empty for a pause
    QChar hanzi;
    char pause = 0;
};

bool isNumeral(QChar c) { return QStringLiteral("零〇一二三四五六七八九十百千万两").contains(c); }
// Before these 一 is counted as a whole number and changes its tone like a word does (一百 yì bǎi,
// 一万 yí wàn); before a digit it is read out as a digit (一五一十 yī wǔ yī shí).
bool isPlace(QChar c) { return QStringLiteral("百千万亿").contains(c); }

Chinese build(const std::vector<Token>& tokens) {
    Chinese out;
    std::vector<QChar> hanzi;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.syllable.isEmpty()) {
            if (!out.syllables.empty()) {
                out.syllables.back().beforePause = true;
                if (!out.syllables.back().pause) out.syllables.back().pause = token.pause;
            }
            continue;
        }
        Syllable s;
        s.written = pinyin::marked(token.syllable);
        s.tone = pinyin::tone(s.written);
        if (s.tone == 0) continue;  // not pinyin: nothing the voice could say
        s.spokenTone = s.tone;
        out.syllables.push_back(s);
        hanzi.push_back(token.hanzi);
    }
    if (!out.syllables.empty()) out.syllables.back().beforePause = true;

    // 一 and 不 change before other syllables (not at the end, not in counting or after 第).
    const int n = int(out.syllables.size());
    for (int i = 0; i + 1 < n; ++i) {
        Syllable& s = out.syllables[i];
        const int next = out.syllables[i + 1].tone;
        if (s.beforePause || next == 5) continue;
        if (hanzi[i] == u'不' && s.tone == 4 && next == 4) s.spokenTone = 2;
        if (hanzi[i] == u'一' && s.tone == 1) {
            const bool counting = (isNumeral(hanzi[i + 1]) && !isPlace(hanzi[i + 1])) ||
                                  (i > 0 && (hanzi[i - 1] == u'第' || isNumeral(hanzi[i - 1])));
            if (!counting) s.spokenTone = next == 4 ? 2 : 4;
        }
    }
    // Third tones in a row: all but the last of a run are said in the second tone.
    for (int i = 0; i < n; ++i) {
        if (out.syllables[i].spokenTone != 3) continue;
        int j = i;
        while (j + 1 < n && out.syllables[j + 1].spokenTone == 3 && !out.syllables[j].beforePause) ++j;
        for (int k = i; k < j; ++k) out.syllables[k].spokenTone = 2;
        i = j;
    }

    out.espeakText = out.espeakTextFor(0, n);
    return out;
}

}  // namespace

QString Chinese::espeakTextFor(int begin, int end) const {
    QStringList parts;
    for (int k = std::max(0, begin); k < std::min(end, int(syllables.size())); ++k) {
        const Syllable& s = syllables[k];
        QString spoken = pinyin::numbered(s.written);
        spoken.chop(1);
        // espeak-ng's pinyin voice has no 儿化: "nar3" would put the tone on a second syllable, while
        // "na3r" keeps it on the syllable and adds the light r after it.
        const bool erhua =
            spoken.size() > 2 && spoken.endsWith(u'r') && !spoken.endsWith(QLatin1String("er"));
        if (erhua) spoken.chop(1);
        spoken += QString::number(s.spokenTone);
        if (erhua) spoken += u'r';
        if (s.pause) spoken += QChar(s.pause);
        parts << spoken;
    }
    return parts.join(u' ');
}

std::vector<std::pair<int, int>> Chinese::clauses() const {
    std::vector<std::pair<int, int>> out;
    int begin = 0;
    for (int k = 0; k < int(syllables.size()); ++k) {
        if (syllables[k].pause || k + 1 == int(syllables.size())) {
            out.push_back({begin, k + 1});
            begin = k + 1;
        }
    }
    return out;
}

QString Chinese::writtenPinyin() const {
    QStringList parts;
    for (const Syllable& s : syllables) parts << s.written;
    return parts.join(u' ');
}

QStringList numberSyllables(const QString& digits) {
    QStringList out;
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || digits.size() > 4 || (digits.size() > 1 && digits.startsWith(u'0'))) {
        for (QChar c : digits) {
            if (c.isDigit()) out << QString::fromUtf16(kDigits[c.digitValue()]);
        }
        return out;
    }
    if (value == 0) return {QStringLiteral("líng")};
    const int thousands = value / 1000, hundreds = value / 100 % 10, tens = value / 10 % 10,
              ones = value % 10;
    bool zero = false;  // a 零 is owed for a gap inside the number
    if (thousands) out << QString::fromUtf16(kDigits[thousands]) << QStringLiteral("qiān");
    if (hundreds) {
        out << QString::fromUtf16(kDigits[hundreds]) << QStringLiteral("bǎi");
    } else if (thousands && (tens || ones)) {
        zero = true;
    }
    if (tens) {
        if (zero) out << QStringLiteral("líng");
        zero = false;
        // 十二, not 一十二, when the number starts with its tens.
        if (!(tens == 1 && value < 20)) out << QString::fromUtf16(kDigits[tens]);
        out << QStringLiteral("shí");
    } else if ((thousands || hundreds) && ones) {
        zero = true;
    }
    if (ones) {
        if (zero) out << QStringLiteral("líng");
        out << QString::fromUtf16(kDigits[ones]);
    }
    return out;
}

Chinese fromText(const QString& hanzi) {
    const QStringList readings = pinyin::perCharacter(hanzi);
    std::vector<Token> tokens;
    for (int i = 0; i < hanzi.size(); ++i) {
        const QChar c = hanzi[i];
        if (!readings[i].isEmpty()) {
            tokens.push_back({readings[i], c, 0});
        } else if (c.isDigit() && c.unicode() < 128) {
            int j = i;
            while (j < hanzi.size() && hanzi[j].isDigit() && hanzi[j].unicode() < 128) ++j;
            const QStringList number = numberSyllables(hanzi.mid(i, j - i));
            for (const QString& s : number) {
                // The syllables stand for numerals: 100 is said like 一百.
                static const QString numerals = QStringLiteral("零一二三四五六七八九十百千两");
                static const QStringList names = {
                    QStringLiteral("líng"), QStringLiteral("yī"),   QStringLiteral("èr"),
                    QStringLiteral("sān"),  QStringLiteral("sì"),   QStringLiteral("wǔ"),
                    QStringLiteral("liù"),  QStringLiteral("qī"),   QStringLiteral("bā"),
                    QStringLiteral("jiǔ"),  QStringLiteral("shí"),  QStringLiteral("bǎi"),
                    QStringLiteral("qiān"), QStringLiteral("liǎng")};
                const qsizetype k = names.indexOf(s);
                tokens.push_back({s, k >= 0 ? numerals[k] : QChar(), 0});
            }
            i = j - 1;
        } else if (const char pause = pauseOf(c)) {
            tokens.push_back({QString(), QChar(), pause});
        }
    }
    return build(tokens);
}

Chinese fromPinyin(const QString& pinyinText, const QString& hanzi) {
    std::vector<Token> tokens;
    QString current;
    auto flush = [&] {
        if (!current.isEmpty()) tokens.push_back({current, QChar(), 0});
        current.clear();
    };
    for (QChar c : pinyinText) {
        if (const char pause = pauseOf(c)) {
            flush();
            tokens.push_back({QString(), QChar(), pause});
        } else if (c.isSpace() || c == u'\'' || c == u'-') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    // Line the syllables up with the Han characters when they match one to one (a 儿 said as the -r
    // of the syllable before has none of its own).
    struct Han {
        QChar c;
        char pauseAfter = 0;  // the punctuation of the text after this character
        bool erhua = false;   // a 儿 the dictionary says as the -r of the syllable before
    };
    std::vector<Han> han;
    bool textPauses = false;
    const QStringList dictionary = hanzi.isEmpty() ? QStringList() : pinyin::perCharacter(hanzi);
    for (int i = 0; i < hanzi.size(); ++i) {
        if (hanzi[i].isDigit() && hanzi[i].unicode() < 128) {
            // A number written in digits ("3只小鸟") stands for the syllables it is read as.
            int j = i;
            while (j < hanzi.size() && hanzi[j].isDigit() && hanzi[j].unicode() < 128) ++j;
            for (qsizetype k = numberSyllables(hanzi.mid(i, j - i)).size(); k > 0; --k)
                han.push_back({QChar()});
            i = j - 1;
        } else if (QChar::script(hanzi[i].unicode()) == QChar::Script_Han) {
            han.push_back({hanzi[i], 0, hanzi[i] == u'儿' && dictionary.value(i).isEmpty()});
        } else if (const char pause = pauseOf(hanzi[i]); pause && !han.empty()) {
            if (!han.back().pauseAfter) han.back().pauseAfter = pause;
            textPauses = true;
        }
    }
    std::vector<int> owner;  // for each syllable token, its Han character
    std::size_t k = 0;
    for (const Token& t : tokens) {
        if (t.syllable.isEmpty()) continue;
        owner.push_back(int(k));
        ++k;
        const bool erhua = t.syllable.size() > 2 && t.syllable.endsWith(u'r') && k < han.size() &&
                           han[k].c == u'儿' && !t.syllable.startsWith(u'e');
        if (erhua) {
            han[k - 1].pauseAfter = han[k - 1].pauseAfter ? han[k - 1].pauseAfter : han[k].pauseAfter;
            ++k;
        }
    }
    if (k == han.size() && !han.empty()) {
        std::vector<Token> lined;
        std::size_t s = 0;
        for (const Token& t : tokens) {
            if (t.syllable.isEmpty()) {
                // The text's own punctuation is used instead, where it has any.
                if (!textPauses) lined.push_back(t);
                continue;
            }
            Token withHan = t;
            withHan.hanzi = han[owner[s]].c;
            // Pinyin shown one syllable over each character writes the 儿 of 一会儿 as its own "ér";
            // it is said as the -r of the syllable before (huìr), never as a syllable of its own.
            const QString bare = pinyin::numbered(t.syllable).chopped(1);
            Token* before = nullptr;
            for (auto it = lined.rbegin(); it != lined.rend() && !before; ++it) {
                if (it->syllable.isEmpty()) break;
                before = &*it;
            }
            if (han[owner[s]].erhua && bare == QLatin1String("er") && before &&
                !before->syllable.endsWith(u'r')) {
                before->syllable += u'r';
            } else {
                lined.push_back(withHan);
            }
            // Pinyin written without punctuation still pauses and asks where the text does.
            const int last = s + 1 < owner.size() ? owner[s + 1] - 1 : int(han.size()) - 1;
            char pause = 0;
            for (int h = owner[s]; h <= last; ++h) pause = pause ? pause : han[h].pauseAfter;
            if (pause && textPauses) lined.push_back({QString(), QChar(), pause});
            ++s;
        }
        tokens = lined;
    }
    return build(tokens);
}

}  // namespace kit::reading
