// SPDX-License-Identifier: GPL-3.0-or-later
#include "tables.h"

#include <kit/data.h>

namespace yw {
namespace {

const QString kFolder = QStringLiteral("ywxxs/");

QString damaged(const QString& name) { return QStringLiteral("内容文件损坏：") + kFolder + name; }

// Reads a table and hands each row to `make` as a lookup by column name.
template <typename T, typename Make>
std::optional<std::vector<T>> load(const QString& name, const QStringList& columns, QString* error,
                                   Make make) {
    auto table = readTable(name, columns, error);
    if (!table) return std::nullopt;
    std::vector<T> out;
    out.reserve(table->rows.size());
    for (const QStringList& row : table->rows) {
        auto cell = [&](const char* column) { return row[table->column(QString::fromLatin1(column))]; };
        std::optional<T> item = make(cell);
        if (!item) {
            if (error) *error = damaged(name);
            return std::nullopt;
        }
        out.push_back(std::move(*item));
    }
    if (out.empty()) {
        if (error) *error = damaged(name);
        return std::nullopt;
    }
    return out;
}

QString orNone(const QString& cell) { return cell == QLatin1String("-") ? QString() : cell; }

}  // namespace

std::optional<Table> parseTable(const QByteArray& bytes, const QStringList& required) {
    Table table;
    bool header = true;
    for (const QByteArray& raw : bytes.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (header) {
            table.columns = cells;
            header = false;
            continue;
        }
        if (cells.size() != table.columns.size()) return std::nullopt;
        table.rows.push_back(cells);
    }
    for (const QString& column : required)
        if (!table.columns.contains(column)) return std::nullopt;
    return table;
}

std::optional<Table> readTable(const QString& name, const QStringList& required, QString* error) {
    auto bytes = kit::data::read(kFolder + name, error);
    if (!bytes) return std::nullopt;
    auto table = parseTable(*bytes, required);
    if (!table && error) *error = damaged(name);
    return table;
}

bool Final::wholeSyllable() const { return group == QStringLiteral("整体认读音节"); }

std::optional<std::vector<Initial>> loadInitials(QString* error) {
    return load<Initial>(QStringLiteral("initials.tsv"),
                         {"letter", "carrier", "picture", "shape", "shape_pinyin", "word", "word_pinyin"},
                         error, [](auto cell) -> std::optional<Initial> {
                             return Initial{cell("letter"),     cell("carrier"),      cell("picture"),
                                            cell("shape"),      cell("shape_pinyin"), cell("word"),
                                            cell("word_pinyin")};
                         });
}

std::optional<std::vector<Final>> loadFinals(QString* error) {
    return load<Final>(QStringLiteral("finals.tsv"), {"final", "group", "voiced"}, error,
                       [](auto cell) -> std::optional<Final> {
                           return Final{cell("final"), cell("group"), cell("voiced")};
                       });
}

std::optional<std::vector<StrokeKind>> loadStrokeKinds(QString* error) {
    return load<StrokeKind>(QStringLiteral("strokes.tsv"),
                            {"name", "pinyin", "example", "example_pinyin", "stroke"}, error,
                            [](auto cell) -> std::optional<StrokeKind> {
                                bool ok = false;
                                const int stroke = cell("stroke").toInt(&ok);
                                if (!ok || stroke < 1) return std::nullopt;
                                return StrokeKind{cell("name"), cell("pinyin"), cell("example"),
                                                  cell("example_pinyin"), stroke - 1};
                            });
}

std::optional<std::vector<HanziCard>> loadHanzi(const QString& file, QString* error) {
    return load<HanziCard>(file,
                           {"char", "pinyin", "word1", "word1_pinyin", "word2", "word2_pinyin", "picture"},
                           error, [](auto cell) -> std::optional<HanziCard> {
                               HanziCard c;
                               c.hanzi = cell("char");
                               c.pinyin = cell("pinyin");
                               c.words[0] = cell("word1");
                               c.wordPinyin[0] = cell("word1_pinyin");
                               c.words[1] = cell("word2");
                               c.wordPinyin[1] = cell("word2_pinyin");
                               c.picture = orNone(cell("picture"));
                               if (c.hanzi.isEmpty() || c.pinyin.isEmpty()) return std::nullopt;
                               return c;
                           });
}

std::optional<std::vector<Idiom>> loadIdioms(QString* error) {
    return load<Idiom>(QStringLiteral("idioms.tsv"),
                       {"idiom", "pinyin", "meaning", "meaning_pinyin", "example", "example_pinyin"}, error,
                       [](auto cell) -> std::optional<Idiom> {
                           if (cell("meaning_pinyin").isEmpty() || cell("example_pinyin").isEmpty())
                               return std::nullopt;
                           return Idiom{cell("idiom"),   cell("pinyin"),         cell("meaning"),
                                        cell("example"), cell("meaning_pinyin"), cell("example_pinyin")};
                       });
}

std::optional<std::vector<IdiomStory>> loadIdiomStories(QString* error) {
    struct Row {
        QString idiom;
        int panel;
        StoryPanel content;
    };
    const QString file = QStringLiteral("idiom_stories.tsv");
    auto rows = load<Row>(
        file, {"idiom", "panel", "pictures", "sentence", "sentence_pinyin"}, error,
        [](auto cell) -> std::optional<Row> {
            bool ok = false;
            const int panel = cell("panel").toInt(&ok);
            const QStringList pictures = cell("pictures").split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (!ok || pictures.isEmpty() || cell("sentence").isEmpty()) return std::nullopt;
            return Row{cell("idiom"), panel, {pictures, cell("sentence"), cell("sentence_pinyin")}};
        });
    if (!rows) return std::nullopt;
    std::vector<IdiomStory> stories;
    for (Row& r : *rows) {
        if (stories.empty() || stories.back().idiom != r.idiom) stories.push_back({r.idiom, {}});
        // Panels come 1, 2, 3… and a story's rows stand together.
        if (r.panel != int(stories.back().panels.size()) + 1) {
            if (error) *error = damaged(file);
            return std::nullopt;
        }
        stories.back().panels.push_back(std::move(r.content));
    }
    return stories;
}

std::optional<std::vector<IdiomTheme>> loadIdiomThemes(QString* error) {
    return load<IdiomTheme>(QStringLiteral("idiom_themes.tsv"), {"theme", "theme_pinyin", "idioms"}, error,
                            [](auto cell) -> std::optional<IdiomTheme> {
                                const QStringList idioms =
                                    cell("idioms").split(QLatin1Char(' '), Qt::SkipEmptyParts);
                                if (cell("theme").isEmpty() || idioms.isEmpty()) return std::nullopt;
                                return IdiomTheme{cell("theme"), cell("theme_pinyin"), idioms};
                            });
}

std::optional<std::vector<PinyinPicture>> loadPinyinPictures(QString* error) {
    return load<PinyinPicture>(
        QStringLiteral("pinyin_pictures.tsv"), {"picture", "hanzi", "pinyin", "initial", "final", "tone"},
        error, [](auto cell) -> std::optional<PinyinPicture> {
            bool ok = false;
            const int tone = cell("tone").toInt(&ok);
            if (!ok || tone < 1 || tone > 4) return std::nullopt;
            return PinyinPicture{cell("picture"),         cell("hanzi"), cell("pinyin"),
                                 orNone(cell("initial")), cell("final"), tone};
        });
}

std::optional<QStringList> loadSyllables(QString* error) {
    auto rows = load<QStringList>(QStringLiteral("syllables.tsv"), {"initial", "syllables"}, error,
                                  [](auto cell) -> std::optional<QStringList> {
                                      return cell("syllables").split(QLatin1Char(' '), Qt::SkipEmptyParts);
                                  });
    if (!rows) return std::nullopt;
    QStringList all;
    for (const QStringList& r : *rows) all += r;
    return all;
}

}  // namespace yw
