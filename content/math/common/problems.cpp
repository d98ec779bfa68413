// SPDX-License-Identifier: GPL-3.0-or-later
#include "problems.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sxxxs {

namespace {

bool isHan(QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; }

int countHan(const QString& s) {
    int n = 0;
    for (QChar c : s) n += isHan(c);
    return n;
}

int toneOfSyllable(const QString& syllable) {
    for (QChar c : syllable) {
        if (QStringLiteral("āēīōūǖ").contains(c)) return 1;
        if (QStringLiteral("áéíóúǘ").contains(c)) return 2;
        if (QStringLiteral("ǎěǐǒǔǚ").contains(c)) return 3;
        if (QStringLiteral("àèìòùǜ").contains(c)) return 4;
    }
    return 5;
}

// The words for a slot: the number before its measure word, with 一's tone changed before it.
Words slotWords(int value, const QString& nextSyllable) {
    if (value == 1) return {QString::fromUtf8("一"), yiBefore(toneOfSyllable(nextSyllable))};
    return number(value, Counting::BeforeMeasure);
}

int uniformInt(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

}  // namespace

std::vector<StoryTemplate> parseStories(const QJsonDocument& doc, QString* error) {
    std::vector<StoryTemplate> out;
    const QJsonArray list = doc.object().value("problems").toArray();
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        StoryTemplate t;
        t.level = o.value("level").toInt();
        const QString op = o.value("op").toString();
        t.op = op.isEmpty() ? QChar() : op.at(0);
        t.show = o.value("show").toString();
        t.picture = o.value("picture").toString();
        t.text = o.value("text").toString();
        t.pinyin = o.value("pinyin").toString();
        const QStringList syllables = t.pinyin.split(' ', Qt::SkipEmptyParts);
        int spoken = 0;
        for (const QString& s : syllables) spoken += !s.startsWith('{');
        const bool ok = t.level >= 1 && t.level <= 3 && QStringLiteral("+-*/").contains(t.op) &&
                        !t.picture.isEmpty() && t.text.contains("{a}") && t.text.contains("{b}") &&
                        countHan(t.text) == spoken && t.pinyin.contains("{a}") && t.pinyin.contains("{b}");
        if (!ok) {
            if (error) *error = QStringLiteral("bad story: %1").arg(t.text);
            return {};
        }
        out.push_back(t);
    }
    if (out.empty() && error) *error = QStringLiteral("no stories");
    return out;
}

int storyAnswer(const StoryTemplate& t, const Story& s) {
    switch (t.op.unicode()) {
        case '+':
            return s.a + s.b;
        case '-':
            return s.a - s.b;
        case '*':
            return s.a * s.b;
        case '/':
            return s.b == 0 ? 0 : s.a / s.b;
    }
    return 0;
}

bool storyFits(const StoryTemplate& t, const Story& s) {
    if (s.a < 1 || s.b < 1) return false;
    const int answer = storyAnswer(t, s);
    switch (t.op.unicode()) {
        case '+':
            return t.level == 1 ? answer <= 10 : answer > 10 && answer <= 20;
        case '-':
            if (answer < 1) return false;
            return t.level == 1 ? s.a <= 10 : s.a > 10 && s.a <= 20;
        case '*':
            return s.a >= 2 && s.a <= 5 && s.b >= 2 && s.b <= 5;
        case '/':
            return s.b >= 2 && s.b <= 5 && s.a % s.b == 0 && answer >= 2 && answer <= 5;
    }
    return false;
}

Story generateStory(const std::vector<StoryTemplate>& stories, int level, std::mt19937& rng,
                    const Story* previous) {
    std::vector<int> candidates;
    for (size_t i = 0; i < stories.size(); ++i)
        if (stories[i].level == level) candidates.push_back(static_cast<int>(i));
    if (candidates.empty()) return {};
    for (;;) {
        Story s;
        // A new story each time when there is more than one: the numbers alone changing is not new.
        s.index = candidates[uniformInt(rng, 0, static_cast<int>(candidates.size()) - 1)];
        if (previous && candidates.size() > 1 && s.index == previous->index) continue;
        const StoryTemplate& t = stories[s.index];
        if (t.op == '/') {
            s.b = uniformInt(rng, 2, 5);
            s.a = s.b * uniformInt(rng, 2, 5);
        } else {
            const int hi = t.op == '*' ? 5 : level == 1 ? 10 : 20;
            s.a = uniformInt(rng, 1, hi);
            s.b = uniformInt(rng, 1, hi);
        }
        if (storyFits(t, s) && !(previous && s == *previous)) return s;
    }
}

QString storyText(const StoryTemplate& t, const Story& s) {
    QString text = t.text;
    return text.replace("{a}", QString::number(s.a)).replace("{b}", QString::number(s.b));
}

std::vector<Words> storySpeech(const StoryTemplate& t, const Story& s) {
    const QStringList syllables = t.pinyin.split(' ', Qt::SkipEmptyParts);
    std::vector<Words> clauses(1);
    int k = 0;
    for (int i = 0; i < t.text.size(); ++i) {
        const QChar c = t.text.at(i);
        if (c == '{' && i + 2 < t.text.size()) {
            const int value = t.text.at(i + 1) == 'a' ? s.a : s.b;
            ++k;  // the slot's own marker in the pinyin
            clauses.back() += slotWords(value, k < syllables.size() ? syllables.at(k) : QString());
            i += 2;
        } else if (isHan(c)) {
            clauses.back() += Words{QString(c), k < syllables.size() ? syllables.at(k) : QString()};
            ++k;
        } else {
            clauses.back().hanzi += c;
            if (i + 1 < t.text.size()) clauses.emplace_back();
        }
    }
    return clauses;
}

QStringList storyRuby(const StoryTemplate& t, const Story& s) {
    const QStringList syllables = t.pinyin.split(' ', Qt::SkipEmptyParts);
    QStringList out;
    int k = 0;
    for (int i = 0; i < t.text.size(); ++i) {
        const QChar c = t.text.at(i);
        if (c == '{' && i + 2 < t.text.size()) {
            const int value = t.text.at(i + 1) == 'a' ? s.a : s.b;
            for (int d = 0; d < QString::number(value).size(); ++d) out << QString();
            ++k;
            i += 2;
        } else if (isHan(c)) {
            out << (k < syllables.size() ? syllables.at(k) : QString());
            ++k;
        } else {
            out << QString();
        }
    }
    return out;
}

Words storyHint(const StoryTemplate& t, const Story& s) {
    const auto w = [](const char* hanzi, const char* pinyin) {
        return Words{QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
    };
    const bool compare = t.show == QStringLiteral("compare");
    switch (t.op.unicode()) {
        case '+':
            return (compare
                        ? w("多几个，就再加上几个，用加法：", "duō jǐ gè jiù zài jiā shàng jǐ gè yòng jiā fǎ")
                        : w("合在一起，用加法：", "hé zài yì qǐ yòng jiā fǎ")) +
                   number(s.a) + w("加", "jiā") + number(s.b) + w("等于几？", "děng yú jǐ");
        case '-':
            return (compare ? w("比一比谁多，用大数减小数：", "bǐ yi bǐ shéi duō yòng dà shù jiǎn xiǎo shù")
                            : w("少了一些，用减法：", "shǎo le yì xiē yòng jiǎn fǎ")) +
                   number(s.a) + w("减", "jiǎn") + number(s.b) + w("等于几？", "děng yú jǐ");
        case '*':
            return counted(s.b, QString::fromUtf8("个"), QStringLiteral("gè")) + number(s.a) +
                   w("加起来，就是", "jiā qǐ lai jiù shì") + number(s.a) + w("乘", "chéng") + number(s.b) +
                   w("，等于几？", "děng yú jǐ");
        case '/':
            return w("平均分，用除法：", "píng jūn fēn yòng chú fǎ") + number(s.a) + w("除以", "chú yǐ") +
                   number(s.b) + w("等于几？", "děng yú jǐ");
    }
    return {};
}

}  // namespace sxxxs
