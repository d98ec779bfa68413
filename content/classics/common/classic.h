// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The classical texts as the 经典诵读 activities show and read them: lines of characters, each Han
// character with its proofread syllable, grouped in sections, some lines with a meaning for a child.
// Plain data and plain functions (no windows), so the tests check the texts the children see.
#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>
#include <random>
#include <vector>

#include <kit/mastery.h>
#include <kit/voice.h>

namespace jdsds {

struct Line {
    QString text;            // as printed, punctuation and spaces included
    QStringList pinyin;      // one entry per QChar of `text`: its tone-marked syllable, empty if not Han
    QString meaning;         // plain words for a child, or empty
    QString meaningReading;  // its proofread syllables in reading order, as the voice reads them
    // The syllables in reading order, e.g. "rén zhī chū xìng běn shàn".
    QString reading() const;
    // Index into `text` of the n-th Han character (the n-th syllable the voice reads), -1 past the end.
    int charOfSyllable(int n) const;
    int syllableCount() const;
};

struct Section {
    QString title;
    std::vector<Line> lines;
};

struct Text {
    QString title;
    QString author;
    std::vector<Section> sections;
    int lineCount() const;
};

bool isHan(QChar c);

// Our proofread pinyin: one line per text line, "<line as printed>\t<syllables separated by spaces>".
// Lines that are empty or start with '#' are skipped. A malformed row returns nullopt.
std::optional<QHash<QString, QString>> parsePinyinTable(const QByteArray& tsv);

// One line with its pinyin: the proofread syllables when the table has the line, else the kit's
// dictionary. Returns nullopt when the proofread row does not give exactly one syllable per Han
// character (the text and the table went apart).
std::optional<Line> makeLine(const QString& text, const QHash<QString, QString>& proofread);

// The Han characters of `line` that have no syllable (empty when every character is read).
QString unread(const Line& line);

// Builders from the converted data (classics/*.json) and our tables (jdsds/*.json). Each returns
// nullopt and sets `error` to a message naming what is wrong.
std::optional<Text> buildSanzijing(const QJsonObject& data, const QJsonObject& ours,
                                   const QHash<QString, QString>& pinyin, QString* error);
std::optional<Text> buildDizigui(const QJsonObject& data, const QJsonObject& ours,
                                 const QHash<QString, QString>& pinyin, QString* error);
std::optional<Text> buildBaijiaxing(const QJsonObject& data, const QHash<QString, QString>& pinyin,
                                    QString* error);

// 填一填: a line with one Han character hidden, and characters to choose from — the hidden one and
// others from the same text, none of which would make that line another line of the text.
struct GapQuestion {
    int line = -1;  // index into the lines
    int ch = -1;    // index into that line's text of the hidden character
    QStringList choices;
    int answer = -1;  // index into choices
};
// `count` choices (fewer when the text has too few characters); never the line `previous` again.
// `line` (0 or more): that line, chosen by the caller (the child's record: gapLine).
GapQuestion makeGap(const std::vector<Line>& lines, int count, std::mt19937& rng, int previous = -1,
                    int line = -1);
// The line to ask, by the child's record (kit/mastery.h; the line's text is its key): the lines the
// child misses come back more often, never the same twice in a row; -1 for none.
int gapLine(const std::vector<Line>& lines, kit::Mastery& mastery);
// After a wrong character: the line's start read up to the gap ("先读前面：人之初，性本"), or, for
// a gap at the very start, the line before it ("上一句是……") or else the rest of the line.
kit::Speech gapHint(const std::vector<Line>& lines, const GapQuestion& q);

// The same, read from the run directory's data folder (kit::data) at the moment an activity opens.
enum class Classic { Sanzijing, Dizigui, Baijiaxing };
std::optional<Text> loadClassic(Classic which, QString* error);

}  // namespace jdsds

namespace jdsds {

// 排一排: `length` consecutive lines of one section, no two with the same text (a chant repeats some
// lines, and two cards that look alike could not be told apart); empty when the text has none.
std::vector<Line> orderPassage(const Text& text, int length, std::mt19937& rng);
// The order the cards are laid out in: 0..n-1 shuffled, never already in order (for n >= 2), so
// the child always has something to do.
std::vector<int> shuffleCards(int n, std::mt19937& rng);
// True when no two lines share a text.
bool allDifferent(const std::vector<Line>& lines);

}  // namespace jdsds
