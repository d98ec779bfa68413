// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The 语文学习 content tables (content/chinese/data/*.tsv, copied into data/ywxxs/ of the run
// directory): tab-separated, "#" starts a comment line, the first other line names the columns.
// Each loader returns nullopt with the kit's message ("内容文件缺失：…" / "内容文件损坏：…") when the
// file is missing, or lacks a column, or has a row of the wrong width.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace yw {

struct Table {
    QStringList columns;
    std::vector<QStringList> rows;
    int column(const QString& name) const { return int(columns.indexOf(name)); }
};

// Parses table bytes; nullopt when a required column is missing or a row has the wrong width.
std::optional<Table> parseTable(const QByteArray& bytes, const QStringList& required);
// Reads data/ywxxs/<name>.
std::optional<Table> readTable(const QString& name, const QStringList& required, QString* error);

struct Initial {
    QString letter, carrier, picture, shape, shapePinyin, word, wordPinyin;
};
struct Final {
    QString final, group, voiced;  // voiced: the toneless syllable the voice reads
    bool wholeSyllable() const;
};
struct StrokeKind {
    QString name, pinyin, example, examplePinyin;
    int stroke = 0;  // 0-based index in the example character
};
struct HanziCard {
    QString hanzi, pinyin;
    QString words[2], wordPinyin[2];
    QString picture;  // empty when none fits
};
struct Idiom {
    QString text, pinyin, meaning, example;
    QString meaningPinyin, examplePinyin;  // as the voice reads them (proofread)
};
// The story behind an idiom, in panels of a few pictures (Noto names) and one sentence each.
struct StoryPanel {
    QStringList pictures;
    QString sentence, pinyin;
};
struct IdiomStory {
    QString idiom;
    std::vector<StoryPanel> panels;  // in order, three or four
};
// A theme of the dictionary and its idioms (by their text).
struct IdiomTheme {
    QString name, pinyin;
    QStringList idioms;
};
struct PinyinPicture {
    QString picture, hanzi, pinyin, initial, final;  // initial empty when there is none
    int tone = 0;
};

std::optional<std::vector<Initial>> loadInitials(QString* error);
std::optional<std::vector<Final>> loadFinals(QString* error);
std::optional<std::vector<StrokeKind>> loadStrokeKinds(QString* error);
// "hanzi_shang.tsv" or "hanzi_xia.tsv".
std::optional<std::vector<HanziCard>> loadHanzi(const QString& file, QString* error);
std::optional<std::vector<Idiom>> loadIdioms(QString* error);
// Rows numbered 1, 2, … per idiom, in order; nullopt (the damaged-file message) otherwise.
std::optional<std::vector<IdiomStory>> loadIdiomStories(QString* error);
std::optional<std::vector<IdiomTheme>> loadIdiomThemes(QString* error);
std::optional<std::vector<PinyinPicture>> loadPinyinPictures(QString* error);
// Every toneless syllable of standard Mandarin, as written ("lü", "ju").
std::optional<QStringList> loadSyllables(QString* error);

}  // namespace yw
