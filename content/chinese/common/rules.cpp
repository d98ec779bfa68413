// SPDX-License-Identifier: GPL-3.0-or-later
#include "rules.h"

#include <algorithm>
#include <functional>

#include <kit/pinyin.h>

namespace yw {

QString composeSyllable(const QString& initial, const QString& final) {
    const QString u = QStringLiteral("ü");
    QString f = final;
    if (initial == QLatin1String("y")) {
        if (f.startsWith(u)) return QStringLiteral("yu") + f.mid(1);  // yu yue yun yuan
        if (f == QLatin1String("i") || f == QLatin1String("in") || f == QLatin1String("ing"))
            return QStringLiteral("y") + f;  // yi yin ying
        if (f == QLatin1String("ie")) return QStringLiteral("ye");
        return QStringLiteral("y") + f;  // ya yao you … (and spellings that are no syllable, like "yiu")
    }
    if (initial == QLatin1String("w")) {
        if (f == QLatin1String("u")) return QStringLiteral("wu");
        return QStringLiteral("w") + f;  // wa wo wai wei wan wen wang weng
    }
    if ((initial == QLatin1String("j") || initial == QLatin1String("q") || initial == QLatin1String("x")) &&
        f.startsWith(u))
        f = QStringLiteral("u") + f.mid(1);
    return initial + f;
}

QString withTone(const QString& syllable, int tone) {
    return kit::pinyin::marked(syllable + QString::number(tone));
}

QString toneless(const QString& syllable) {
    static const QString marked = QStringLiteral("āáǎàōóǒòēéěèīíǐìūúǔùǖǘǚǜ");
    static const QString plain = QStringLiteral("aaaaooooeeeeiiiiuuuuüüüü");
    QString out = syllable;
    for (QChar& c : out) {
        const qsizetype i = marked.indexOf(c);
        if (i >= 0) c = plain[i];
    }
    return out;
}

QString pinyinInitials(const QString& pinyin) {
    QString out;
    for (const QString& s : pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString plain = toneless(s);
        if (!plain.isEmpty()) out += plain[0] == QChar(0xFC) ? QChar('v') : plain[0];
    }
    return out;
}

QString pinyinLetters(const QString& pinyin) {
    QString out = toneless(pinyin).remove(QLatin1Char(' '));
    out.replace(QChar(0xFC), QLatin1Char('v'));
    return out;
}

std::vector<int> searchIdioms(const std::vector<Idiom>& idioms, const QString& query) {
    QString q = query.trimmed().toLower();
    q.remove(QLatin1Char(' '));
    q.replace(QChar(0xFC), QLatin1Char('v'));
    std::vector<int> found;
    if (q.isEmpty()) return found;
    const bool letters = std::all_of(q.begin(), q.end(), [](QChar c) { return c >= 'a' && c <= 'z'; });
    // Rank 0 is the best match; a stable sort keeps the dictionary's order within a rank.
    std::vector<std::pair<int, int>> ranked;
    for (int i = 0; i < int(idioms.size()); ++i) {
        const Idiom& idiom = idioms[size_t(i)];
        int rank = -1;
        if (letters) {
            const QString initials = pinyinInitials(idiom.pinyin);
            const QString full = pinyinLetters(idiom.pinyin);
            if (initials.startsWith(q))
                rank = 0;
            else if (full.startsWith(q))
                rank = 1;
            else if (q.size() >= 2 && initials.contains(q))
                rank = 2;
        } else {
            if (idiom.text.startsWith(q))
                rank = 0;
            else if (idiom.text.contains(q))
                rank = 1;
        }
        if (rank >= 0) ranked.emplace_back(rank, i);
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& r : ranked) found.push_back(r.second);
    return found;
}

int idiomOfTheDay(int count, const QDate& date) {
    if (count <= 0) return -1;
    // A fixed stride through the list, so neighbouring days do not show neighbouring idioms.
    const qint64 day = date.toJulianDay();
    return int((day * 37) % count);
}

std::vector<int> pickChoices(int answer, int pool, int count, std::mt19937& rng,
                             const std::function<QString(int)>& key) {
    std::vector<int> others;
    for (int i = 0; i < pool; ++i) {
        if (i == answer) continue;
        if (key && key(i) == key(answer)) continue;
        others.push_back(i);
    }
    std::shuffle(others.begin(), others.end(), rng);
    std::vector<int> out{answer};
    for (int i : others) {
        if (int(out.size()) >= count) break;
        // Keep the offered choices distinct among themselves too.
        if (key && std::any_of(out.begin(), out.end(), [&](int o) { return key(o) == key(i); })) continue;
        out.push_back(i);
    }
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

}  // namespace yw
