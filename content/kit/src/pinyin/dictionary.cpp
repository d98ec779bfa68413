// SPDX-License-Identifier: GPL-3.0-or-later
// Pinyin for running text: the phrase table (longest match), our corrections over it, then each
// character's default reading, with two rules of context a table cannot hold.
#include <QFile>
#include <QHash>
#include <QStringList>
#include <mutex>

#include "kit/data.h"
#include "kit/pinyin.h"
#include "platform/files/bounded_read.h"

namespace kit::pinyin {

namespace {

struct Dictionary {
    QHash<char32_t, QString> chars;   // default reading per character
    QHash<QString, QString> phrases;  // phrase -> syllables separated by spaces
    int longestPhrase = 1;
};

// Reads "key TAB value" lines; '#' starts a comment line. A missing file reads as empty: the voice
// then says what it can and the rest of the program goes on.
template <typename Take>
void readTable(const QString& name, Take take) {
    // Bounded and non-blocking: a FIFO in place of a table is refused, never waited on.
    const QByteArray bytes =
        platform::readBounded(data::path(QStringLiteral("pinyin/") + name), data::kMaxBytes, true);
    if (bytes.isEmpty()) return;
    const QString text = QString::fromUtf8(bytes);
    for (QStringView line : QStringView(text).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const qsizetype tab = line.indexOf(u'\t');
        if (tab <= 0) continue;
        take(line.left(tab), line.mid(tab + 1).trimmed());
    }
}

// Never destroyed: the voice's thread may still read it while the process exits.
const Dictionary& dictionary() {
    static Dictionary& dict = *new Dictionary;
    static std::once_flag once;
    std::call_once(once, [] {
        auto addPhrase = [](QStringView key, QStringView value) {
            const QString phrase = key.toString();
            dict.phrases.insert(phrase, value.toString());
            dict.longestPhrase = std::max(dict.longestPhrase, int(phrase.toUcs4().size()));
        };
        readTable(QStringLiteral("chars.tsv"), [](QStringView key, QStringView value) {
            const QList<uint> cps = key.toUcs4();
            if (cps.size() != 1) return;
            const qsizetype comma = value.indexOf(u',');
            dict.chars.insert(cps[0], (comma < 0 ? value : value.left(comma)).toString());
        });
        readTable(QStringLiteral("phrases.tsv"), addPhrase);
        readTable(QStringLiteral("corrections.tsv"), [&](QStringView key, QStringView value) {
            const QList<uint> cps = key.toUcs4();
            if (cps.size() == 1)
                dict.chars.insert(cps[0], value.toString());
            else
                addPhrase(key, value);
        });
    });
    return dict;
}

bool isHan(char32_t cp) { return QChar::script(cp) == QChar::Script_Han && QChar::isLetter(cp); }

// Syllables for one run of Han characters (as code points).
QStringList readRun(const QList<uint>& run) {
    const Dictionary& dict = dictionary();
    QStringList out(run.size());
    std::vector<bool> fromPhrase(run.size(), false);
    int i = 0;
    while (i < run.size()) {
        int matched = 0;
        for (int len = std::min<int>(dict.longestPhrase, run.size() - i); len >= 2; --len) {
            const QString key =
                QString::fromUcs4(reinterpret_cast<const char32_t*>(run.constData() + i), len);
            const auto it = dict.phrases.constFind(key);
            if (it == dict.phrases.constEnd()) continue;
            const QStringList syllables = it->split(u' ', Qt::SkipEmptyParts);
            if (syllables.size() != len) continue;
            for (int k = 0; k < len; ++k) {
                out[i + k] = syllables[k];
                fromPhrase[i + k] = true;
            }
            matched = len;
            break;
        }
        if (matched) {
            i += matched;
            continue;
        }
        out[i] = dict.chars.value(run[i]);
        // 子 after another character is the light noun suffix (桌子, 孩子); first in a word it keeps
        // its tone (子弹, and the 子 of the classics, which the phrase table knows).
        if (run[i] == U'子' && i > 0) out[i] = QStringLiteral("zi");
        // 地 after a doubled word is the particle of manner (慢慢地, 高高兴兴地).
        if (run[i] == U'地' && i >= 2 && run[i - 1] == run[i - 2]) out[i] = QStringLiteral("de");
        ++i;
    }
    return out;
}

}  // namespace

QStringList perCharacter(const QString& text) {
    QStringList out(text.size());
    // Positions (in QChar units) of each code point, so the result lines up with the string.
    QList<uint> run;
    QList<int> runPositions;
    auto flush = [&] {
        if (run.isEmpty()) return;
        const QStringList syllables = readRun(run);
        for (int k = 0; k < run.size(); ++k) out[runPositions[k]] = syllables[k];
        run.clear();
        runPositions.clear();
    };
    for (int i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        const int start = i;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (isHan(cp)) {
            run << cp;
            runPositions << start;
        } else {
            flush();
        }
    }
    flush();
    return out;
}

QString of(const QString& text) {
    QStringList syllables;
    for (const QString& s : perCharacter(text)) {
        if (!s.isEmpty()) syllables << s;
    }
    return syllables.join(u' ');
}

bool covers(const QString& text) {
    const QStringList readings = perCharacter(text);
    for (int i = 0; i < text.size(); ++i) {
        char32_t cp = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size())
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
        if (isHan(cp) && readings[i].isEmpty()) return false;
    }
    return true;
}

}  // namespace kit::pinyin
