// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Characters as strokes: each stroke's outline (for drawing and animating) and its median, the
// ordered line a pen follows (for animating and for judging a child's stroke). Coordinates are those
// of the stroke data: a 1024-unit box with y pointing up, drawn through
// translate(0, 900) scale(1, -1).
#include <QJsonObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QTransform>
#include <optional>
#include <vector>

namespace yw {

using Polyline = std::vector<QPointF>;

struct Character {
    QString hanzi;
    std::vector<QPainterPath> outlines;
    std::vector<Polyline> medians;
    int strokeCount() const { return int(medians.size()); }
};

// The outline path syntax of the stroke data (M, L, Q, C, Z with absolute coordinates). Returns an
// empty path for text it does not understand.
QPainterPath parseOutline(const QString& svgPath);

// One character from its entry {"s": [outline...], "m": [[[x, y]...]...]}; nullopt when the entry
// is malformed (no strokes, or outline and median counts differ).
std::optional<Character> parseCharacter(const QString& hanzi, const QJsonObject& entry);

// The stroke file built from hanzi-writer-data, parsed once per activity; characters are turned into
// paths only when asked for.
class StrokeBook {
public:
    static constexpr const char* kFile = "hanzi/strokes.json";
    // nullopt with the kit's message in `error` when the file is missing or damaged.
    static std::optional<StrokeBook> load(QString* error);
    static StrokeBook fromJson(const QJsonObject& characters);

    bool has(const QString& hanzi) const { return m_entries.contains(hanzi); }
    std::optional<Character> character(const QString& hanzi) const;
    QString notice() const { return m_notice; }

private:
    QJsonObject m_entries;
    QString m_notice;
};

// Maps the data box onto a square `side` pixels wide with its top-left at `origin`, y turned down.
QTransform boxToWidget(const QPointF& origin, double side);

double polylineLength(const Polyline& line);
// `count` points spread evenly along the line's length (count >= 2).
Polyline resample(const Polyline& line, int count);
// The part of the line from its start up to `fraction` (0..1) of its length.
Polyline partOf(const Polyline& line, double fraction);

}  // namespace yw
