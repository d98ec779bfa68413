// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic.h"

#include <algorithm>

#include <kit/data.h>
#include <kit/pinyin.h>
#include <QJsonArray>

namespace jdsds {

bool isHan(QChar c) { return c.script() == QChar::Script_Han; }

QString Line::reading() const {
    QStringList out;
    for (const QString& s : pinyin)
        if (!s.isEmpty()) out << s;
    return out.join(' ');
}

int Line::charOfSyllable(int n) const {
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!isHan(text[i])) continue;
        if (seen == n) return i;
        ++seen;
    }
    return -1;
}

int Line::syllableCount() const {
    int n = 0;
    for (QChar c : text) n += isHan(c);
    return n;
}

int Text::lineCount() const {
    int n = 0;
    for (const Section& s : sections) n += int(s.lines.size());
    return n;
}

std::optional<QHash<QString, QString>> parsePinyinTable(const QByteArray& tsv) {
    QHash<QString, QString> table;
    for (const QByteArray& raw : tsv.split('\n')) {
        const QString row = QString::fromUtf8(raw).trimmed();
        if (row.isEmpty() || row.startsWith('#')) continue;
        const QStringList parts = row.split('\t');
        if (parts.size() != 2 || parts[0].isEmpty() || parts[1].trimmed().isEmpty()) return std::nullopt;
        table.insert(parts[0], parts[1].simplified());
    }
    return table;
}

std::optional<Line> makeLine(const QString& text, const QHash<QString, QString>& proofread) {
    Line line;
    line.text = text;
    line.pinyin.reserve(text.size());
    const auto found = proofread.constFind(text);
    if (found != proofread.constEnd()) {
        const QStringList syllables = found.value().split(' ', Qt::SkipEmptyParts);
        if (syllables.size() != line.syllableCount()) return std::nullopt;
        int next = 0;
        for (QChar c : text) line.pinyin << (isHan(c) ? syllables[next++] : QString());
        return line;
    }
    // Not proofread: the dictionary's reading, one entry per character.
    const QStringList guessed = kit::pinyin::perCharacter(text);
    for (int i = 0; i < text.size(); ++i)
        line.pinyin << (isHan(text[i]) && i < guessed.size() ? guessed[i] : QString());
    return line;
}

QString unread(const Line& line) {
    QString missing;
    for (int i = 0; i < line.text.size(); ++i)
        if (isHan(line.text[i]) && (i >= line.pinyin.size() || line.pinyin[i].isEmpty()))
            missing += line.text[i];
    return missing;
}

namespace {

QString textName(const QJsonObject& data, const char* fallback) {
    const QString t = data.value("title").toString();
    return t.isEmpty() ? QString::fromUtf8(fallback) : t;
}

std::optional<Line> lineOf(const QString& text, const QHash<QString, QString>& pinyin,
                           const QJsonObject& meanings, QString* error) {
    auto line = makeLine(text, pinyin);
    if (!line) {
        *error = QString("拼音和原文对不上：%1").arg(text);
        return std::nullopt;
    }
    line->meaning = meanings.value(text).toString();
    if (!line->meaning.isEmpty()) {
        // The meaning is spoken too: it needs its proofread pinyin, one syllable per character.
        const auto meaning = makeLine(line->meaning, pinyin);
        if (!meaning || !pinyin.contains(line->meaning)) {
            *error = QString("解释没有校对过的拼音：%1").arg(line->meaning);
            return std::nullopt;
        }
        line->meaningReading = meaning->reading();
    }
    return line;
}

// Every meaning must belong to a line of the text: a key that matches nothing means the text changed
// under our explanations.
bool meaningsAllUsed(const Text& text, const QJsonObject& meanings, QString* error) {
    QSet<QString> lines;
    for (const Section& s : text.sections)
        for (const Line& l : s.lines) lines.insert(l.text);
    for (auto it = meanings.begin(); it != meanings.end(); ++it) {
        if (!lines.contains(it.key())) {
            *error = QString("解释找不到原文：%1").arg(it.key());
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<Text> buildSanzijing(const QJsonObject& data, const QJsonObject& ours,
                                   const QHash<QString, QString>& pinyin, QString* error) {
    Text text;
    text.title = textName(data, "三字经");
    text.author = data.value("author").toString();
    const QJsonArray lines = data.value("lines").toArray();
    const QJsonArray sections = ours.value("sections").toArray();
    const QJsonObject meanings = ours.value("meanings").toObject();
    if (lines.isEmpty() || sections.isEmpty()) {
        *error = "三字经的内容是空的";
        return std::nullopt;
    }
    int nextSection = 0;
    for (const QJsonValue& v : lines) {
        const QString s = v.toString();
        if (nextSection < sections.size() && sections[nextSection].toObject().value("from").toString() == s)
            text.sections.push_back({sections[nextSection++].toObject().value("title").toString(), {}});
        if (text.sections.empty()) {
            *error = "三字经的第一节没有从第一句开始";
            return std::nullopt;
        }
        auto line = lineOf(s, pinyin, meanings, error);
        if (!line) return std::nullopt;
        text.sections.back().lines.push_back(*line);
    }
    if (nextSection != sections.size()) {
        *error = QString("三字经找不到这一节的开头：%1")
                     .arg(sections[nextSection].toObject().value("from").toString());
        return std::nullopt;
    }
    if (!meaningsAllUsed(text, meanings, error)) return std::nullopt;
    return text;
}

std::optional<Text> buildDizigui(const QJsonObject& data, const QJsonObject& ours,
                                 const QHash<QString, QString>& pinyin, QString* error) {
    Text text;
    text.title = textName(data, "弟子规");
    text.author = data.value("author").toString();
    const QJsonObject meanings = ours.value("meanings").toObject();
    for (const QJsonValue& c : data.value("chapters").toArray()) {
        Section section;
        section.title = c.toObject().value("title").toString();
        for (const QJsonValue& v : c.toObject().value("lines").toArray()) {
            auto line = lineOf(v.toString(), pinyin, meanings, error);
            if (!line) return std::nullopt;
            section.lines.push_back(*line);
        }
        if (section.lines.empty()) {
            *error = QString("弟子规的“%1”是空的").arg(section.title);
            return std::nullopt;
        }
        text.sections.push_back(section);
    }
    if (text.sections.empty()) {
        *error = "弟子规的内容是空的";
        return std::nullopt;
    }
    if (!meaningsAllUsed(text, meanings, error)) return std::nullopt;
    return text;
}

std::optional<Text> buildBaijiaxing(const QJsonObject& data, const QHash<QString, QString>& pinyin,
                                    QString* error) {
    Text text;
    text.title = textName(data, "百家姓");
    Section all;
    for (const QJsonValue& v : data.value("lines").toArray()) {
        auto line = lineOf(v.toString(), pinyin, {}, error);
        if (!line) return std::nullopt;
        all.lines.push_back(*line);
    }
    if (all.lines.empty()) {
        *error = "百家姓的内容是空的";
        return std::nullopt;
    }
    text.sections.push_back(all);
    return text;
}

std::optional<Text> loadClassic(Classic which, QString* error) {
    static const struct {
        const char* data;
        const char* ours;
        const char* pinyin;
    } files[] = {
        {"classics/sanzijing.json", "jdsds/szj.json", "jdsds/pinyin/sanzijing.tsv"},
        {"classics/dizigui.json", "jdsds/dzg.json", "jdsds/pinyin/dizigui.tsv"},
        {"classics/baijiaxing.json", nullptr, "jdsds/pinyin/baijiaxing.tsv"},
    };
    const auto& f = files[int(which)];
    const auto data = kit::data::readJson(f.data, error);
    if (!data) return std::nullopt;
    QJsonObject ours;
    if (f.ours) {
        const auto doc = kit::data::readJson(f.ours, error);
        if (!doc) return std::nullopt;
        ours = doc->object();
    }
    const auto tsv = kit::data::read(f.pinyin, error);
    if (!tsv) return std::nullopt;
    auto table = parsePinyinTable(*tsv);
    if (!table) {
        *error = QString("内容文件损坏：%1").arg(f.pinyin);
        return std::nullopt;
    }
    if (f.ours) {
        // The pinyin of our meanings, shared by both texts.
        const char* const meaningsFile = "jdsds/pinyin/meanings.tsv";
        const auto rows = kit::data::read(meaningsFile, error);
        if (!rows) return std::nullopt;
        const auto meanings = parsePinyinTable(*rows);
        if (!meanings) {
            *error = QString("内容文件损坏：%1").arg(meaningsFile);
            return std::nullopt;
        }
        table->insert(*meanings);
    }
    switch (which) {
        case Classic::Sanzijing:
            return buildSanzijing(data->object(), ours, *table, error);
        case Classic::Dizigui:
            return buildDizigui(data->object(), ours, *table, error);
        case Classic::Baijiaxing:
            return buildBaijiaxing(data->object(), *table, error);
    }
    return std::nullopt;
}

int gapLine(const std::vector<Line>& lines, kit::Mastery& mastery) {
    QStringList keys;
    for (const Line& l : lines) keys << l.text;
    return mastery.pick(keys);
}

namespace {
// The Han characters of `l.text` in [from, to) with their syllables.
kit::Utterance part(const Line& l, int from, int to) {
    QStringList syllables;
    for (int i = from; i < to && i < l.text.size(); ++i)
        if (isHan(l.text[i])) syllables << l.pinyin.value(i);
    return kit::zh(l.text.mid(from, to - from), syllables.join(' '));
}
}  // namespace

kit::Speech gapHint(const std::vector<Line>& lines, const GapQuestion& q) {
    if (q.line < 0 || q.line >= int(lines.size())) return {};
    const Line& l = lines[q.line];
    int before = 0;
    for (int i = 0; i < q.ch && i < l.text.size(); ++i) before += isHan(l.text[i]);
    if (before > 0)
        return {kit::zh("先读前面：", "xiān dú qián miàn"), part(l, 0, q.ch),
                kit::zh("下一个字是什么？", "xià yí gè zì shì shén me")};
    if (q.line > 0) {
        const Line& p = lines[q.line - 1];
        return {kit::zh("上一句是：", "shàng yí jù shì"), kit::zh(p.text, p.reading()),
                kit::zh("下一句的头一个字是什么？", "xià yí jù de tóu yí gè zì shì shén me")};
    }
    return {kit::zh("听一听后面：", "tīng yi tīng hòu miàn"), part(l, q.ch + 1, int(l.text.size())),
            kit::zh("前面少了哪个字？", "qián miàn shǎo le nǎ gè zì")};
}

GapQuestion makeGap(const std::vector<Line>& lines, int count, std::mt19937& rng, int previous, int chosen) {
    GapQuestion q;
    if (lines.empty()) return q;
    const int n = int(lines.size());
    if (chosen >= 0 && chosen < n) {
        q.line = chosen;
    } else {
        do {
            q.line = std::uniform_int_distribution<int>(0, n - 1)(rng);
        } while (n > 1 && q.line == previous);
    }
    const Line& line = lines[q.line];
    std::vector<int> hans;
    for (int i = 0; i < line.text.size(); ++i)
        if (isHan(line.text[i])) hans.push_back(i);
    if (hans.empty()) return q;
    q.ch = hans[std::uniform_int_distribution<int>(0, int(hans.size()) - 1)(rng)];
    const QChar right = line.text[q.ch];
    // Other characters of the text, each once, that do not turn this line into another line.
    QSet<QString> texts;
    for (const Line& l : lines) texts.insert(l.text);
    QList<QChar> pool;
    QSet<QChar> seen{right};
    for (const Line& l : lines)
        for (QChar c : l.text) {
            if (!isHan(c) || seen.contains(c)) continue;
            seen.insert(c);
            QString other = line.text;
            other[q.ch] = c;
            if (!texts.contains(other)) pool.push_back(c);
        }
    std::shuffle(pool.begin(), pool.end(), rng);
    q.choices << QString(right);
    for (int i = 0; i < pool.size() && q.choices.size() < count; ++i) q.choices << QString(pool[i]);
    std::shuffle(q.choices.begin(), q.choices.end(), rng);
    q.answer = int(q.choices.indexOf(QString(right)));
    return q;
}

}  // namespace jdsds

namespace jdsds {

bool allDifferent(const std::vector<Line>& lines) {
    QSet<QString> seen;
    for (const Line& l : lines) seen.insert(l.text);
    return int(seen.size()) == int(lines.size());
}

std::vector<Line> orderPassage(const Text& text, int length, std::mt19937& rng) {
    std::vector<std::pair<int, int>> starts;  // (section, first line)
    for (int s = 0; s < int(text.sections.size()); ++s) {
        const auto& lines = text.sections[s].lines;
        for (int i = 0; i + length <= int(lines.size()); ++i)
            if (allDifferent({lines.begin() + i, lines.begin() + i + length})) starts.push_back({s, i});
    }
    if (starts.empty() || length < 1) return {};
    const auto [s, i] = starts[std::uniform_int_distribution<int>(0, int(starts.size()) - 1)(rng)];
    const auto& lines = text.sections[s].lines;
    return {lines.begin() + i, lines.begin() + i + length};
}

std::vector<int> shuffleCards(int n, std::mt19937& rng) {
    std::vector<int> order(std::max(n, 0));
    for (int i = 0; i < n; ++i) order[i] = i;
    if (n < 2) return order;
    do {
        std::shuffle(order.begin(), order.end(), rng);
    } while (std::is_sorted(order.begin(), order.end()));
    return order;
}

}  // namespace jdsds
