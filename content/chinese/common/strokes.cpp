// SPDX-License-Identifier: GPL-3.0-or-later
#include "strokes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>
#include <cmath>

#include <kit/data.h>

namespace yw {

QPainterPath parseOutline(const QString& svgPath) {
    const QStringList tokens = svgPath.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QPainterPath path;
    int i = 0;
    auto number = [&](bool* ok) {
        if (i >= tokens.size()) {
            *ok = false;
            return 0.0;
        }
        return tokens[i++].toDouble(ok);
    };
    auto point = [&](bool* ok) {
        const double x = number(ok);
        if (!*ok) return QPointF();
        const double y = number(ok);
        return QPointF(x, y);
    };
    while (i < tokens.size()) {
        const QString command = tokens[i++];
        bool ok = true;
        if (command == QLatin1String("M")) {
            const QPointF p = point(&ok);
            if (ok) path.moveTo(p);
        } else if (command == QLatin1String("L")) {
            const QPointF p = point(&ok);
            if (ok) path.lineTo(p);
        } else if (command == QLatin1String("Q")) {
            const QPointF c = point(&ok);
            const QPointF p = ok ? point(&ok) : QPointF();
            if (ok) path.quadTo(c, p);
        } else if (command == QLatin1String("C")) {
            const QPointF c1 = point(&ok);
            const QPointF c2 = ok ? point(&ok) : QPointF();
            const QPointF p = ok ? point(&ok) : QPointF();
            if (ok) path.cubicTo(c1, c2, p);
        } else if (command == QLatin1String("Z")) {
            path.closeSubpath();
        } else {
            ok = false;
        }
        if (!ok) return {};
    }
    return path;
}

std::optional<Character> parseCharacter(const QString& hanzi, const QJsonObject& entry) {
    const QJsonArray outlines = entry.value(QLatin1String("s")).toArray();
    const QJsonArray medians = entry.value(QLatin1String("m")).toArray();
    if (outlines.isEmpty() || outlines.size() != medians.size()) return std::nullopt;
    Character c;
    c.hanzi = hanzi;
    for (const QJsonValue& o : outlines) {
        QPainterPath path = parseOutline(o.toString());
        if (path.isEmpty()) return std::nullopt;
        c.outlines.push_back(std::move(path));
    }
    for (const QJsonValue& m : medians) {
        Polyline line;
        for (const QJsonValue& p : m.toArray()) {
            const QJsonArray xy = p.toArray();
            if (xy.size() != 2) return std::nullopt;
            line.emplace_back(xy[0].toDouble(), xy[1].toDouble());
        }
        if (line.size() < 2) return std::nullopt;
        c.medians.push_back(std::move(line));
    }
    return c;
}

std::optional<StrokeBook> StrokeBook::load(QString* error) {
    auto doc = kit::data::readJson(QString::fromLatin1(kFile), error);
    if (!doc) return std::nullopt;
    const QJsonObject top = doc->object();
    if (!top.value(QLatin1String("characters")).isObject()) {
        if (error) *error = QStringLiteral("内容文件损坏：") + QString::fromLatin1(kFile);
        return std::nullopt;
    }
    StrokeBook book = fromJson(top.value(QLatin1String("characters")).toObject());
    book.m_notice = top.value(QLatin1String("notice")).toString();
    return book;
}

StrokeBook StrokeBook::fromJson(const QJsonObject& characters) {
    StrokeBook book;
    book.m_entries = characters;
    return book;
}

std::optional<Character> StrokeBook::character(const QString& hanzi) const {
    const auto it = m_entries.constFind(hanzi);
    if (it == m_entries.constEnd()) return std::nullopt;
    return parseCharacter(hanzi, it->toObject());
}

QTransform boxToWidget(const QPointF& origin, double side) {
    const double s = side / 1024.0;
    QTransform t;
    t.translate(origin.x(), origin.y() + 900.0 * s);
    t.scale(s, -s);
    return t;
}

double polylineLength(const Polyline& line) {
    double length = 0;
    for (size_t i = 1; i < line.size(); ++i) length += QLineF(line[i - 1], line[i]).length();
    return length;
}

Polyline resample(const Polyline& line, int count) {
    Polyline out;
    if (line.empty() || count < 2) return out;
    const double total = polylineLength(line);
    if (total <= 0) return Polyline(count, line.front());
    out.reserve(count);
    const double step = total / (count - 1);
    size_t segment = 1;
    double before = 0;  // length of the line up to the start of `segment`
    for (int k = 0; k < count; ++k) {
        const double at = std::min(k * step, total);
        while (segment < line.size() - 1 && before + QLineF(line[segment - 1], line[segment]).length() < at) {
            before += QLineF(line[segment - 1], line[segment]).length();
            ++segment;
        }
        const QLineF piece(line[segment - 1], line[segment]);
        const double length = piece.length();
        out.push_back(length > 0 ? piece.pointAt(std::clamp((at - before) / length, 0.0, 1.0)) : piece.p1());
    }
    return out;
}

Polyline partOf(const Polyline& line, double fraction) {
    if (line.size() < 2 || fraction >= 1) return line;
    const double target = polylineLength(line) * std::max(0.0, fraction);
    Polyline out{line.front()};
    double walked = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const QLineF piece(line[i - 1], line[i]);
        if (walked + piece.length() >= target) {
            const double left = target - walked;
            out.push_back(piece.length() > 0 ? piece.pointAt(left / piece.length()) : piece.p2());
            return out;
        }
        walked += piece.length();
        out.push_back(line[i]);
    }
    return out;
}

}  // namespace yw
