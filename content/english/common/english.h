// SPDX-License-Identifier: GPL-3.0-or-later
// The English tables of 英语学习 (data/*.json in the run directory), read when an activity opens.
#pragma once
#include <QFont>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace yyxxs {

using Stroke = std::vector<QPointF>;  // in grid units: y 0 top line … 3 bottom line

struct LetterForm {
    qreal width = 1;
    std::vector<Stroke> strokes;
};

struct Letter {
    QString upper, lower, word, zh, picture, sound;
    LetterForm upperForm, lowerForm;
};

struct Example {
    QString word, zh, picture;
};

struct Symbol {
    QString ipa, phonemes;
    std::vector<Example> examples;
};

struct SymbolGroup {
    QString title, kind;  // kind: vowel or consonant
    std::vector<Symbol> symbols;
};

struct Word {
    QString en, zh, picture;  // picture: a Noto name, "colour:#rrggbb" or "number:N"
};

struct Topic {
    QString id, en, zh, picture;
    std::vector<Word> words;
};

struct PhraseLine {
    int speaker;  // 0 left, 1 right
    QString en, zh;
};

struct Phrase {
    QString en, zh, left, right;
    QStringList props;
    std::vector<PhraseLine> lines;
};

struct PhraseGroup {
    QString title, picture;
    std::vector<Phrase> phrases;
};

// Segments ["L", x1, y1, x2, y2, …] and ["A", cx, cy, rx, ry, a0, a1] (degrees, 0 right, 90 down) to
// points, arcs sampled every few degrees. Empty on a malformed segment.
std::optional<Stroke> strokeFromSegments(const QJsonArray& segments);

std::optional<std::vector<Letter>> parseLetters(const QJsonObject& data, QString* error);
std::optional<std::vector<SymbolGroup>> parseSymbols(const QJsonObject& data, QString* error);
std::optional<std::vector<Topic>> parseTopics(const QJsonObject& data, QString* error);
std::optional<std::vector<PhraseGroup>> parsePhrases(const QJsonObject& data, QString* error);

std::optional<std::vector<Letter>> loadLetters(QString* error);
std::optional<std::vector<SymbolGroup>> loadSymbols(QString* error);
std::optional<std::vector<Topic>> loadTopics(QString* error);
std::optional<std::vector<PhraseGroup>> loadPhrases(QString* error);

// The English line of a speech bubble in 趣味英语: bold, 28 px where it fits in `width`, smaller
// (down to kBubbleMinPixels) where it does not, so that a long line is never cut at the bubble's edge.
constexpr int kBubbleMaxPixels = 28, kBubbleMinPixels = 16;
QFont bubbleFont(const QString& text, qreal width);

// What the voice says for a phonetic symbol: espeak phoneme input.
QString phonemeText(const QString& phonemes);

}  // namespace yyxxs
