// SPDX-License-Identifier: GPL-3.0-or-later
// Every Chinese text the modules show or speak, read by the kit's engine. Where a text carries its own
// proofread pinyin (data files, and the "汉字", "pinyin" pairs written in code), that pinyin must be the
// engine's reading, or the difference must be in content_readings.tsv with the reason it is right; its
// punctuation must be the text's. Texts without pinyin must be readable by the engine.
//
// With KALINDO_READINGS_OUT set, every text checked is written there (source, text, stored, engine)
// for content/kit/tools/second_opinion.cjs.
#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>
#include <map>

#include "kit/pinyin.h"
#include "voice/reading.h"

namespace {

struct Text {
    QString source;  // file, relative to the source folder
    QString hanzi;
    QString pinyin;  // empty: the engine reads it
};

QString sourceDir() { return qEnvironmentVariable("KALINDO_SOURCE_DIR"); }

bool hasHan(const QString& s) {
    for (QChar c : s) {
        if (QChar::script(c.unicode()) == QChar::Script_Han) return true;
    }
    return false;
}

QString readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

// The key of an object that holds the pinyin of `key`'s text.
QString pinyinKeyFor(const QJsonObject& o, const QString& key) {
    for (const QString& k :
         {key + QStringLiteral("Py"), key + QStringLiteral("Pinyin"), key + QStringLiteral("_pinyin")}) {
        if (o.value(k).isString()) return k;
    }
    static const QStringList withPinyin = {QStringLiteral("hanzi"), QStringLiteral("text"),
                                           QStringLiteral("title"), QStringLiteral("word"),
                                           QStringLiteral("char"),  QStringLiteral("name")};
    if (withPinyin.contains(key) && o.value(QStringLiteral("pinyin")).isString())
        return QStringLiteral("pinyin");
    return {};
}

// Notes for people, not for the child.
bool isComment(const QString& key) {
    return key == QLatin1String("comment") || key == QLatin1String("about") ||
           key == QLatin1String("description");
}

void walkJson(const QJsonValue& v, const QString& source, std::vector<Text>& out) {
    if (v.isArray()) {
        for (const QJsonValue& x : v.toArray()) walkJson(x, source, out);
        return;
    }
    if (v.isString()) {
        if (hasHan(v.toString())) out.push_back({source, v.toString(), {}});
        return;
    }
    if (!v.isObject()) return;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (isComment(it.key())) continue;
        // A key in Chinese (a line of the classics keyed to its meaning) is a text too.
        if (hasHan(it.key())) out.push_back({source, it.key(), {}});
        if (it->isString() && hasHan(it->toString())) {
            const QString pyKey = pinyinKeyFor(o, it.key());
            out.push_back({source, it->toString(), pyKey.isEmpty() ? QString() : o.value(pyKey).toString()});
        } else if (!it->isString()) {
            walkJson(*it, source, out);
        }
    }
}

// A TSV table with a header line: the column "pinyin" belongs to the column before it, "X_pinyin" to X.
void readTsv(const QString& text, const QString& source, std::vector<Text>& out) {
    QStringList header;
    for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList cells = line.split(u'\t');
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        QSet<int> paired;
        for (int c = 0; c < cells.size() && c < header.size(); ++c) {
            int of = -1;
            if (header[c] == QLatin1String("pinyin") && c > 0) of = c - 1;
            if (header[c].endsWith(QLatin1String("_pinyin"))) of = header.indexOf(header[c].chopped(7));
            if (of < 0 || !hasHan(cells.value(of))) continue;
            out.push_back({source, cells[of], cells[c]});
            paired << of;
        }
        for (int c = 0; c < cells.size(); ++c) {
            if (!paired.contains(c) && hasHan(cells[c])) out.push_back({source, cells[c], {}});
        }
    }
}

// "汉字", "pinyin" pairs in code (in say(), w(), word(), kit::zh() and table rows), the strings maybe
// wrapped in QStringLiteral.
void readCode(const QString& code, const QString& source, std::vector<Text>& out) {
    static const QRegularExpression pair(QStringLiteral(
        R"re((?:QStringLiteral\(|QString::fromUtf8\(|u8)?"((?:[^"\\\n]|\\.)*\p{Han}(?:[^"\\\n]|\\.)*)"\)?\s*,\s*(?:QStringLiteral\()?((?:"[a-zA-Zāáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜü' ,.?!{}%0-9]*"\s*)+))re"));
    // A long reading is written as several literals in a row, which the compiler joins.
    static const QRegularExpression joins(QStringLiteral(R"("\s*")"));
    QSet<qsizetype> paired;  // where the texts of pairs start
    for (auto m = pair.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        paired << match.capturedStart(1);
        QString pinyin = match.captured(2).trimmed();
        pinyin = pinyin.mid(1, pinyin.size() - 2).replace(joins, QString());
        // A second string of letters only (a picture name) is not pinyin.
        if (!pinyin.contains(u' ') && kit::pinyin::tone(pinyin) == 0 && !pinyin.isEmpty()) continue;
        out.push_back({source, match.captured(1), pinyin});
    }
    // Every other string with Chinese in it is read by the engine when it is spoken.
    static const QRegularExpression literal(
        QStringLiteral(R"re("((?:[^"\\\n]|\\.)*\p{Han}(?:[^"\\\n]|\\.)*)")re"));
    for (auto m = literal.globalMatch(code); m.hasNext();) {
        const auto match = m.next();
        if (!paired.contains(match.capturedStart(1))) out.push_back({source, match.captured(1), {}});
    }
}

// The texts of every file under `top`/content, named relative to `top`.
std::vector<Text> allTexts(const QString& top) {
    std::vector<Text> out;
    const QString root = top + QStringLiteral("/content");
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext()) files << it.next();
    files.sort();
    for (const QString& path : files) {
        const QString rel = path.mid(top.size() + 1);
        if (rel.contains(QLatin1String("node_modules")) || rel.startsWith(QLatin1String("content/data/")) ||
            rel.startsWith(QLatin1String("content/kit/tools/")) ||
            rel.startsWith(QLatin1String("content/kit/src/pinyin/")) ||
            rel.contains(QLatin1String("/tests/")) || rel.contains(QLatin1String("/bench/")))
            continue;
        const bool data = rel.contains(QLatin1String("/data/"));
        if (rel.endsWith(QLatin1String(".json")) && (data || rel.endsWith(QLatin1String("activity.json")))) {
            walkJson(QJsonDocument::fromJson(readAll(path).toUtf8()).object(), rel, out);
        } else if (rel.endsWith(QLatin1String(".tsv")) && data) {
            readTsv(readAll(path), rel, out);
        } else if (rel.endsWith(QLatin1String(".cpp")) || rel.endsWith(QLatin1String(".h"))) {
            readCode(readAll(path), rel, out);
        }
    }
    return out;
}

// Placeholders ({a}, %1) stand for numbers the program fills in: the check reads them as a 3, in the
// text and in its pinyin alike.
const QRegularExpression& placeholder() {
    static const QRegularExpression re(QStringLiteral(R"(\{[a-z0-9_]*\}|%[0-9])"));
    return re;
}
QString withoutPlaceholders(QString s) { return s.replace(placeholder(), QStringLiteral("3")); }
QString pinyinWithoutPlaceholders(QString s) { return s.replace(placeholder(), QStringLiteral(" sān ")); }

QStringList syllablesOf(const QString& pinyin) {
    static const QRegularExpression separators(
        QStringLiteral(R"([\s,.?!;:'"，。？！、；：“”‘’《》（）()…—-]+)"));
    QStringList out;
    for (const QString& s : pinyinWithoutPlaceholders(pinyin).split(separators, Qt::SkipEmptyParts))
        out << s.toLower();
    return out;
}

// The pauses of a text in order, each as the mark the voice uses: ',' '.' '?' '!'.
QString pausesOf(const QString& text) {
    QString out;
    for (QChar c : text) {
        switch (c.unicode()) {
            case u'，':
            case u',':
            case u'、':
            case u'；':
            case u';':
            case u'：':
            case u':':
                out += u',';
                break;
            case u'。':
            case u'.':
            case u'…':
                out += u'.';
                break;
            case u'？':
            case u'?':
                out += u'?';
                break;
            case u'！':
            case u'!':
                out += u'!';
                break;
            default:
                break;
        }
    }
    // A run of marks ("？！", "……") is one pause; the first says how.
    QString merged;
    for (QChar c : out) {
        if (merged.isEmpty() || merged.back() != c) merged += c;
    }
    return merged;
}

struct Difference {
    QString text, stored, engine;
    int index = -1;  // which syllable of the stored pinyin, or -1 for the whole text
    QString line() const { return text + u'\t' + stored + u'\t' + engine; }
};

// The differences of one stored reading from the engine's, a word around each: the character with
// the one before and after it. 一 and 不 may be printed with the tone the voice says (as first-grade
// books print them) as well as with their own.
std::vector<Difference> differences(const Text& t) {
    const QString hanzi = withoutPlaceholders(t.hanzi);
    const kit::reading::Chinese engine = kit::reading::fromText(hanzi);
    QStringList stored = syllablesOf(t.pinyin);
    // The characters the engine's syllables belong to, for the word shown around a difference.
    QStringList chars;
    const QStringList per = kit::pinyin::perCharacter(hanzi);
    for (int i = 0; i < hanzi.size(); ++i) {
        if (!per[i].isEmpty())
            chars << hanzi.mid(i, hanzi[i].isHighSurrogate() ? 2 : 1);
        else if (hanzi[i].isDigit())
            chars << QString(hanzi[i]);
    }
    // Pinyin shown over the characters one by one writes the 儿 the engine joins to the syllable
    // before (huìr) as a syllable of its own over 儿: "huì ér". Both are the same reading.
    std::vector<int> storedIndex;  // for each syllable compared, its place in the stored pinyin
    QStringList joined;
    for (int j = 0, k = 0; j < stored.size(); ++j, ++k) {
        const QString e = k < int(engine.syllables.size()) ? engine.syllables[k].written : QString();
        if (e.size() > 2 && e.endsWith(u'r') && j + 1 < stored.size() && stored[j] + u'r' == e &&
            (stored[j + 1] == QStringLiteral("ér") || stored[j + 1] == QLatin1String("er"))) {
            joined << e;
            storedIndex.push_back(j);
            ++j;
            continue;
        }
        joined << stored[j];
        storedIndex.push_back(j);
    }
    if (int(engine.syllables.size()) != joined.size()) {
        return {{t.hanzi, stored.join(u' '), engine.writtenPinyin()}};
    }
    std::vector<Difference> out;
    for (int k = 0; k < joined.size(); ++k) {
        const kit::reading::Syllable& s = engine.syllables[k];
        if (joined[k] == s.written) continue;
        const QString base = kit::pinyin::numbered(s.written).chopped(1);
        const bool changedOneOrNot = (base == QLatin1String("yi") || base == QLatin1String("bu")) &&
                                     s.spokenTone != s.tone &&
                                     joined[k] == kit::pinyin::marked(base + QString::number(s.spokenTone));
        if (changedOneOrNot) continue;
        QString word;
        if (chars.size() == joined.size()) {
            for (int j = std::max(0, k - 1); j <= std::min<int>(k + 1, chars.size() - 1); ++j)
                word += j == k ? u'[' + chars[j] + u']' : chars[j];
        } else {
            word = t.hanzi;
        }
        out.push_back({word, joined[k], s.written, storedIndex[k]});
    }
    return out;
}

// The check itself, on a small module of its own: it finds the texts in each kind of file, passes the
// right readings and names each wrong one.
TEST(ContentReadings, FindsTheTextsAndTheWrongReadingsOfAModule) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    ASSERT_TRUE(QDir(top.path()).mkpath(QStringLiteral("content/fun/demo")));
    ASSERT_TRUE(QDir(top.path()).mkpath(QStringLiteral("content/fun/data")));
    auto write = [&](const char* name, const char* text) {
        QFile f(top.path() + QStringLiteral("/content/") + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write("fun/data/demo.json", R"({"comment": "给大人看的说明", "pages": [
        {"text": "孩子们笑了。", "textPy": "hái zi mén xiào le"},
        {"text": "一个苹果", "textPy": "yí gè píng guǒ"},
        {"text": "一个苹果", "textPy": "yì gè píng guǒ"},
        {"text": "等一会儿，好吗？", "textPy": "děng yī huì ér, hǎo ma."},
        {"title": "看一看", "pinyin": "kàn yí kàn"},
        {"explain": "小猫在哪里"}]})");
    write("fun/data/demo.tsv", "# a table\nword\tword_pinyin\n桌子\tzhuō zǐ\n");
    write("fun/demo/demo.cpp",
          R"(say("点一点，听一听。", "diǎn yi diǎn, tīng yi tīng."); kit::zh("你几岁了？");)");

    const std::vector<Text> texts = allTexts(top.path());
    std::map<QString, QString> pinyinOf;
    for (const Text& t : texts) pinyinOf[t.hanzi] += t.pinyin + u'|';
    EXPECT_EQ(pinyinOf.count(QStringLiteral("给大人看的说明")), 0u);  // a note for people
    EXPECT_EQ(pinyinOf[QStringLiteral("小猫在哪里")], QStringLiteral("|"));
    EXPECT_EQ(pinyinOf[QStringLiteral("桌子")], QStringLiteral("zhuō zǐ|"));
    EXPECT_EQ(pinyinOf[QStringLiteral("点一点，听一听。")], QStringLiteral("diǎn yi diǎn, tīng yi tīng.|"));
    EXPECT_EQ(pinyinOf[QStringLiteral("你几岁了？")], QStringLiteral("|"));
    EXPECT_EQ(texts.size(), 9u);

    QStringList found;
    for (const Text& t : texts) {
        if (t.pinyin.isEmpty()) continue;
        for (const Difference& d : differences(t)) found << d.line();
        if (!pausesOf(t.pinyin).isEmpty() && pausesOf(t.pinyin) != pausesOf(t.hanzi)) found << u'!' + t.hanzi;
    }
    found.sort();
    // 们 as mén, the suffix 子 as zǐ, 一 printed yì before a fourth tone and yí in a tried action, and a
    // question whose pinyin ends as a statement; yí gè and the 儿 written as its own ér pass.
    QStringList expected{QStringLiteral("!等一会儿，好吗？"), QStringLiteral("子[们]笑\tmén\tmen"),
                         QStringLiteral("看[一]看\tyí\tyi"), QStringLiteral("[一]个\tyì\tyī"),
                         QStringLiteral("桌[子]\tzǐ\tzi")};
    expected.sort();
    EXPECT_EQ(found.join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(ContentReadings, EveryStoredReadingIsTheEnginesOrReviewed) {
    const std::vector<Text> texts = allTexts(sourceDir());
    ASSERT_GT(texts.size(), 1000u) << "the content folder was not found under " << qPrintable(sourceDir());

    // The reviewed differences: text, stored, engine, reason.
    std::map<QString, QString> reviewed;
    const QString list = readAll(sourceDir() + QStringLiteral("/content/kit/tests/content_readings.tsv"));
    ASSERT_FALSE(list.isEmpty());
    for (const QString& line : list.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(u'#')) continue;
        const QStringList cells = line.split(u'\t');
        ASSERT_EQ(cells.size(), 4) << qPrintable(line);
        ASSERT_FALSE(cells[3].trimmed().isEmpty()) << "no reason given: " << qPrintable(line);
        reviewed[cells.mid(0, 3).join(u'\t')] = cells[3];
    }

    // For a tool that mends stored pinyin: every difference, with the stored pinyin it is in.
    QFile diffs(qEnvironmentVariable("KALINDO_READINGS_DIFFS"));
    const bool listing =
        !diffs.fileName().isEmpty() && diffs.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QFile dump(qEnvironmentVariable("KALINDO_READINGS_OUT"));
    const bool dumping = !dump.fileName().isEmpty() && dump.open(QIODevice::WriteOnly | QIODevice::Truncate);
    std::map<QString, QString> unreviewed;  // line -> where
    QSet<QString> used;
    int withPinyin = 0;
    for (const Text& t : texts) {
        if (dumping) {
            const QString engine = kit::reading::fromText(withoutPlaceholders(t.hanzi)).writtenPinyin();
            auto flat = [](QString s) { return s.replace(u'\t', u' ').replace(u'\n', u' '); };
            dump.write((t.source + u'\t' + flat(t.hanzi) + u'\t' + flat(t.pinyin) + u'\t' + engine + u'\n')
                           .toUtf8());
        }
        if (t.pinyin.isEmpty()) {
            // Read by the engine: every character must be known to it.
            EXPECT_TRUE(kit::pinyin::covers(t.hanzi)) << qPrintable(t.source) << ": " << qPrintable(t.hanzi);
            continue;
        }
        ++withPinyin;
        for (const Difference& d : differences(t)) {
            if (listing)
                diffs.write((t.source + u'\t' + t.pinyin + u'\t' + QString::number(d.index) + u'\t' +
                             d.line() + u'\n')
                                .toUtf8());
            if (reviewed.count(d.line())) {
                used << d.line();
            } else {
                unreviewed.emplace(d.line(), t.source);
            }
        }
        // Pinyin that has punctuation has the text's; pinyin without any gets the text's from the voice.
        const QString storedPauses = pausesOf(t.pinyin);
        if (!storedPauses.isEmpty()) {
            QString textPauses = pausesOf(withoutPlaceholders(t.hanzi));
            EXPECT_EQ(storedPauses, textPauses)
                << qPrintable(t.source) << ": " << qPrintable(t.hanzi) << " / " << qPrintable(t.pinyin);
        }
    }
    QString report;
    for (const auto& [line, where] : unreviewed) report += line + u'\t' + where + u'\n';
    EXPECT_TRUE(unreviewed.empty()) << unreviewed.size()
                                    << " readings differ from the engine's and are not reviewed"
                                    << " (text, stored, engine, where):\n"
                                    << qPrintable(report);
    for (const auto& [line, reason] : reviewed) {
        if (!used.contains(line)) std::printf("reviewed difference no longer found: %s\n", qPrintable(line));
    }
    std::printf("%zu texts checked, %d with stored pinyin, %zu reviewed differences\n", texts.size(),
                withPinyin, reviewed.size());
}

}  // namespace
