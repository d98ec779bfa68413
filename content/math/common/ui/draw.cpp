// SPDX-License-Identifier: GPL-3.0-or-later
#include "draw.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include <kit/pictures.h>
#include <kit/style.h>

namespace sxxxs {

namespace st = kit::style;

const std::vector<Thing>& things() {
    static const std::vector<Thing> list = {
        {"red-apple", "苹果", "píng guǒ", "个", "gè"},      {"duck", "小鸭", "xiǎo yā", "只", "zhī"},
        {"star", "星星", "xīng xing", "颗", "kē"},          {"balloon", "气球", "qì qiú", "个", "gè"},
        {"tropical-fish", "小鱼", "xiǎo yú", "条", "tiáo"}, {"butterfly", "蝴蝶", "hú dié", "只", "zhī"},
        {"carrot", "胡萝卜", "hú luó bo", "根", "gēn"},     {"blossom", "花", "huā", "朵", "duǒ"},
        {"strawberry", "草莓", "cǎo méi", "个", "gè"},      {"baby-chick", "小鸡", "xiǎo jī", "只", "zhī"},
    };
    return list;
}

namespace {

struct ThingLayout {
    int perRow;
    qreal side;
};

ThingLayout layoutThings(const QRectF& rect, int count, int perRow) {
    if (perRow <= 0) {
        // The number of columns that lets the pictures be largest.
        qreal best = 0;
        for (int columns = 1; columns <= count; ++columns) {
            const int r = (count + columns - 1) / columns;
            const qreal side =
                std::min((rect.width() - (columns - 1) * 8) / columns, (rect.height() - (r - 1) * 8) / r);
            if (side > best + 0.5) {
                best = side;
                perRow = columns;
            }
        }
    }
    perRow = std::max(1, std::min(perRow, count));
    const int rows = (count + perRow - 1) / perRow;
    const qreal gap = 8;
    const qreal side = std::min({(rect.width() - (perRow - 1) * gap) / perRow,
                                 (rect.height() - (rows - 1) * gap) / rows, count <= 5 ? 150.0 : 110.0});
    return {perRow, side};
}

}  // namespace

qreal thingSide(const QRectF& rect, int count, int perRow) {
    return count <= 0 ? 0 : layoutThings(rect, count, perRow).side;
}

std::vector<QRectF> drawTwoGroups(QPainter& p, const QRectF& rect, const QString& picture, int a, int b,
                                  qreal plusWidth) {
    const qreal half = (rect.width() - plusWidth) / 2;
    const QRectF left(rect.left(), rect.top(), half, rect.height());
    const QRectF right(rect.right() - half, rect.top(), half, rect.height());
    qreal side = 0;
    for (const auto& [r, n] : {std::pair{left, a}, std::pair{right, b}})
        if (n > 0) side = side > 0 ? std::min(side, thingSide(r, n)) : thingSide(r, n);
    std::vector<QRectF> squares = drawThings(p, left, picture, a, 0, -1, side);
    for (const QRectF& sq : drawThings(p, right, picture, b, 0, -1, side)) squares.push_back(sq);
    drawFitted(p, QRectF(left.right(), rect.center().y() - 40, plusWidth, 80), QStringLiteral("+"),
               static_cast<int>(plusWidth), st::kAccent);
    return squares;
}

std::vector<QRectF> drawThings(QPainter& p, const QRectF& rect, const QString& picture, int count, int perRow,
                               int fadedFrom, qreal maxSide) {
    std::vector<QRectF> squares;
    if (count <= 0) return squares;
    const ThingLayout layout = layoutThings(rect, count, perRow);
    perRow = layout.perRow;
    const int rows = (count + perRow - 1) / perRow;
    const qreal gap = 8;
    const qreal side = maxSide > 0 ? std::min(maxSide, layout.side) : layout.side;
    const qreal top = rect.top() + (rect.height() - rows * side - (rows - 1) * gap) / 2;
    const QPixmap pix =
        kit::picture(picture, static_cast<int>(side), p.device() ? p.device()->devicePixelRatioF() : 0);
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        // Rows line up on the left like a ten-frame, so that fives and tens can be seen at a glance.
        const qreal left = rect.left() + (rect.width() - perRow * side - (perRow - 1) * gap) / 2;
        const QRectF sq(left + (i % perRow) * (side + gap), top + row * (side + gap), side, side);
        squares.push_back(sq);
        const bool faded = fadedFrom >= 0 && i >= fadedFrom;
        p.save();
        if (faded) p.setOpacity(0.3);
        if (!pix.isNull()) p.drawPixmap(sq.topLeft(), pix);
        p.restore();
        if (faded) {
            p.setPen(
                QPen(QColor(0xE5, 0x39, 0x35), std::max<qreal>(3, side / 14), Qt::SolidLine, Qt::RoundCap));
            p.drawLine(sq.topLeft() + QPointF(side * 0.15, side * 0.15),
                       sq.bottomRight() - QPointF(side * 0.15, side * 0.15));
        }
    }
    return squares;
}

void drawFitted(QPainter& p, const QRectF& rect, const QString& text, int pixelSize, const QColor& colour,
                bool latin) {
    QFont f = latin ? st::latinFont(pixelSize, true) : st::font(pixelSize, true);
    while (pixelSize > 10 && QFontMetricsF(f).horizontalAdvance(text) > rect.width()) {
        pixelSize -= 2;
        f = latin ? st::latinFont(pixelSize, true) : st::font(pixelSize, true);
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(rect, Qt::AlignCenter, text);
}

void drawClock(QPainter& p, const QRectF& rect, const ClockTime& time) {
    const qreal d = std::min(rect.width(), rect.height());
    const QPointF c = rect.center();
    const qreal r = d / 2 - 4;
    p.save();
    // Rim and face.
    p.setPen(QPen(QColor(0x1E, 0x88, 0xE5), r * 0.07));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    // Sixty minute ticks, longer and darker at the hours.
    for (int i = 0; i < 60; ++i) {
        const qreal a = qDegreesToRadians(i * 6.0);
        const bool hour = i % 5 == 0;
        const qreal outer = r * 0.92, inner = hour ? r * 0.80 : r * 0.87;
        p.setPen(QPen(st::kInk, hour ? r * 0.03 : r * 0.012, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c + QPointF(std::sin(a) * inner, -std::cos(a) * inner),
                   c + QPointF(std::sin(a) * outer, -std::cos(a) * outer));
    }
    p.setFont(st::latinFont(static_cast<int>(r * 0.17), true));
    p.setPen(st::kInk);
    for (int h = 1; h <= 12; ++h) {
        const qreal a = qDegreesToRadians(h * 30.0);
        const QPointF at = c + QPointF(std::sin(a) * r * 0.64, -std::cos(a) * r * 0.64);
        p.drawText(QRectF(at.x() - r * 0.15, at.y() - r * 0.13, r * 0.3, r * 0.26), Qt::AlignCenter,
                   QString::number(h));
    }
    // The hands: the short thick hour hand and the long thin minute hand, each a tapered shape.
    auto hand = [&](double degrees, qreal length, qreal width, const QColor& colour) {
        p.save();
        p.translate(c);
        p.rotate(degrees);
        QPainterPath path;
        path.moveTo(-width / 2, r * 0.12);
        path.lineTo(-width * 0.3, -length);
        path.lineTo(0, -length - width * 0.6);
        path.lineTo(width * 0.3, -length);
        path.lineTo(width / 2, r * 0.12);
        path.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawPath(path);
        p.restore();
    };
    hand(hourHandAngle(time), r * 0.45, r * 0.09, QColor(0xE5, 0x39, 0x35));
    hand(minuteHandAngle(time), r * 0.72, r * 0.055, QColor(0x1E, 0x88, 0xE5));
    p.setPen(Qt::NoPen);
    p.setBrush(st::kInk);
    p.drawEllipse(c, r * 0.05, r * 0.05);
    p.restore();
}

QSizeF moneySize(const Money& money, qreal height) {
    if (!money.note) {
        // Coins: 1元 the largest, 5角 middle, 1角 smallest, as children find them in a purse.
        const qreal share = money.jiao >= 10 ? 1.0 : money.jiao == 5 ? 0.86 : 0.76;
        return {height * share, height * share};
    }
    return {height * 2.0, height};
}

void drawMoney(QPainter& p, const QRectF& rect, const Money& money) {
    const bool yuan = money.jiao >= 10;
    const QString value = QString::number(yuan ? money.jiao / 10 : money.jiao);
    const QString unit = QString::fromUtf8(yuan ? "元" : "角");
    p.save();
    if (!money.note) {
        const qreal d = std::min(rect.width(), rect.height());
        const QRectF disc(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
        // Our own plain coins: a metal colour, a rim, the value and the unit; no real coin's design.
        const QColor metal = money.jiao >= 10  ? QColor(0xCF, 0xD8, 0xDC)
                             : money.jiao == 5 ? QColor(0xFF, 0xCA, 0x28)
                                               : QColor(0xB0, 0xBE, 0xC5);
        QRadialGradient g(disc.center() - QPointF(d * 0.2, d * 0.2), d * 0.7);
        g.setColorAt(0, metal.lighter(125));
        g.setColorAt(1, metal.darker(112));
        p.setPen(QPen(metal.darker(150), d * 0.04));
        p.setBrush(g);
        p.drawEllipse(disc);
        p.setPen(QPen(metal.darker(130), d * 0.015));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(disc.adjusted(d * 0.09, d * 0.09, -d * 0.09, -d * 0.09));
        p.setPen(st::kInk);
        p.setFont(st::latinFont(static_cast<int>(d * 0.38), true));
        p.drawText(disc.adjusted(0, d * 0.08, 0, -d * 0.42), Qt::AlignHCenter | Qt::AlignBottom, value);
        p.setFont(st::font(static_cast<int>(d * 0.24), true));
        p.drawText(disc.adjusted(0, d * 0.56, 0, -d * 0.12), Qt::AlignHCenter | Qt::AlignTop, unit);
    } else {
        // Our own plain notes: one colour per value, a border, the value large at one end, a pattern
        // of circles at the other. They are toy money, not pictures of real notes.
        QColor colour;
        switch (money.jiao) {
            case 10:
                colour = QColor(0x9C, 0xCC, 0x65);
                break;
            case 50:
                colour = QColor(0xAB, 0x47, 0xBC);
                break;
            case 100:
                colour = QColor(0x42, 0xA5, 0xF5);
                break;
            default:
                colour = QColor(0xFF, 0x8A, 0x65);
                break;
        }
        const QRectF note = rect.adjusted(2, 2, -2, -2);
        const qreal h = note.height();
        p.setPen(QPen(colour.darker(150), h * 0.04));
        p.setBrush(colour.lighter(150));
        p.drawRoundedRect(note, h * 0.08, h * 0.08);
        p.setPen(QPen(colour.darker(120), h * 0.025));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(note.adjusted(h * 0.08, h * 0.08, -h * 0.08, -h * 0.08), h * 0.05, h * 0.05);
        p.setBrush(colour.lighter(120));
        p.setPen(Qt::NoPen);
        const QPointF circleCentre(note.right() - note.width() * 0.27, note.center().y());
        for (int i = 3; i >= 1; --i) {
            p.setBrush(i % 2 ? colour.lighter(115) : colour.lighter(140));
            p.drawEllipse(circleCentre, h * 0.11 * i, h * 0.11 * i);
        }
        p.setPen(colour.darker(200));
        p.setFont(st::latinFont(static_cast<int>(h * 0.5), true));
        const QRectF valueBox(note.left() + h * 0.12, note.top(), note.width() * 0.45, h);
        p.drawText(valueBox.adjusted(0, 0, 0, -h * 0.18), Qt::AlignCenter, value);
        p.setFont(st::font(static_cast<int>(h * 0.22), true));
        p.drawText(valueBox.adjusted(0, h * 0.58, 0, 0), Qt::AlignHCenter | Qt::AlignTop, unit);
        p.setFont(st::font(static_cast<int>(h * 0.26), true));
        p.drawText(QRectF(circleCentre.x() - h * 0.4, circleCentre.y() - h * 0.2, h * 0.8, h * 0.4),
                   Qt::AlignCenter, value + unit);
    }
    p.restore();
}

void drawTile(QPainter& p, const QRectF& rect, const Tile& tile) {
    const qreal d = std::min(rect.width(), rect.height()) * 0.86;
    const QRectF b(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
    const QColor fill = st::bright(tile.colour);
    p.save();
    p.setPen(
        QPen(fill.darker(140), std::max<qreal>(2, d * 0.04), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    QPainterPath path;
    switch (tile.shape) {
        case Shape::Circle:
            path.addEllipse(b.adjusted(d * 0.04, d * 0.04, -d * 0.04, -d * 0.04));
            break;
        case Shape::Square:
            path.addRoundedRect(b.adjusted(d * 0.08, d * 0.08, -d * 0.08, -d * 0.08), d * 0.06, d * 0.06);
            break;
        case Shape::Triangle:
            path.moveTo(b.center().x(), b.top() + d * 0.04);
            path.lineTo(b.right() - d * 0.02, b.bottom() - d * 0.08);
            path.lineTo(b.left() + d * 0.02, b.bottom() - d * 0.08);
            path.closeSubpath();
            break;
        case Shape::Star:
            for (int i = 0; i < 10; ++i) {
                const qreal a = qDegreesToRadians(i * 36.0);
                const qreal radius = (i % 2 ? 0.21 : 0.5) * d;
                const QPointF pt =
                    b.center() + QPointF(std::sin(a) * radius, -std::cos(a) * radius + d * 0.04);
                if (i == 0)
                    path.moveTo(pt);
                else
                    path.lineTo(pt);
            }
            path.closeSubpath();
            break;
        case Shape::Heart: {
            const QPointF c = b.center();
            path.moveTo(c.x(), b.bottom() - d * 0.06);
            path.cubicTo(b.left() - d * 0.1, c.y() - d * 0.05, b.left() + d * 0.1, b.top() - d * 0.05, c.x(),
                         b.top() + d * 0.25);
            path.cubicTo(b.right() - d * 0.1, b.top() - d * 0.05, b.right() + d * 0.1, c.y() - d * 0.05,
                         c.x(), b.bottom() - d * 0.06);
            break;
        }
    }
    p.drawPath(path);
    p.restore();
}

}  // namespace sxxxs
