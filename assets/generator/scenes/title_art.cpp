// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLinearGradient>
#include <QPainterPath>

#include "scenes/kit.h"
#include "scenes/pictures.h"
#include "scenes/props.h"

// The splash picture and the default frame photo.
namespace scenes {

namespace {

void programName(QPainter& p, QPointF centre, double size) {
    static const QColor letters[7] = {QColor(236, 64, 64), QColor(250, 146, 40), QColor(240, 196, 30),
                                      QColor(80, 190, 72), QColor(48, 156, 236), QColor(110, 96, 220),
                                      QColor(200, 80, 200)};
    const QString name = QStringLiteral("Kalindo");
    const QFont f = font(faces().round, size);
    // Lay the letters out one by one so each can bounce and tilt on its own.
    double widths[7];
    double total = 0;
    const double spacing = size * 0.02;
    for (int i = 0; i < 7; ++i) {
        widths[i] = textWidth(f, name.mid(i, 1));
        total += widths[i] + spacing;
    }
    double x = centre.x() - total / 2;
    for (int i = 0; i < 7; ++i) {
        const double bounce = (i % 2 ? -1 : 1) * size * 0.05;
        const double tilt = (i % 2 ? 6 : -5);
        p.save();
        p.translate(x + widths[i] / 2, centre.y() + bounce);
        p.rotate(tilt);
        LetterStyle back;
        back.font = f;
        back.fill = letters[i].darker(170);
        back.outline = letters[i].darker(170);
        back.outlineWidth = size * 0.2;
        back.shadow = QColor(0, 0, 0, 80);
        back.shadowOffset = QPointF(3, 5);
        letterCentred(p, name.mid(i, 1), 0, size * 0.35, back);
        LetterStyle front;
        front.font = f;
        QLinearGradient g(0, -size * 0.45, 0, size * 0.35);
        g.setColorAt(0, letters[i].lighter(150));
        g.setColorAt(0.6, letters[i]);
        g.setColorAt(1, letters[i].darker(110));
        front.fill = g;
        front.outline = Qt::white;
        front.outlineWidth = size * 0.1;
        front.shadow = Qt::transparent;
        letterCentred(p, name.mid(i, 1), 0, size * 0.35, front);
        p.restore();
        x += widths[i] + spacing;
    }
}

void ribbon(QPainter& p, const QRectF& r, const QColor& colour) {
    p.save();
    const double tail = r.height() * 0.6;
    QPainterPath ends;
    for (int side : {-1, 1}) {
        const double x = side < 0 ? r.left() + tail * 0.4 : r.right() - tail * 0.4;
        const double out = x + side * tail * 1.4;
        ends.moveTo(x, r.top() + r.height() * 0.25);
        ends.lineTo(out, r.top() + r.height() * 0.25);
        ends.lineTo(out - side * tail * 0.45, r.top() + r.height() * 0.75);
        ends.lineTo(out, r.bottom() + r.height() * 0.25);
        ends.lineTo(x, r.bottom() + r.height() * 0.25);
        ends.closeSubpath();
    }
    p.setPen(QPen(colour.darker(150), 2));
    p.setBrush(colour.darker(125));
    p.drawPath(ends);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, colour.lighter(125));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
    p.restore();
}

}  // namespace

QImage renderSplash() {
    QImage img = canvas(560, 350);
    QPainter p(&img);
    prepare(p);
    verticalGradient(p, QRectF(0, 0, 560, 350), QColor(104, 190, 250), QColor(214, 240, 255));
    rainbow(p, QPointF(280, 300), 250, 16, 150);
    smilingSun(p, QPointF(60, 58), 30);
    cloud(p, QRectF(380, 24, 120, 58));
    cloud(p, QRectF(140, 30, 90, 44));
    hill(p, -80, 320, 270, 350, QColor(150, 214, 96));
    hill(p, 240, 660, 262, 350, QColor(126, 204, 86));
    hill(p, -40, 600, 306, 350, QColor(96, 186, 74));
    balloon(p, QPointF(488, 120), 22, QColor(240, 80, 90), 60);
    balloon(p, QPointF(522, 150), 18, QColor(250, 200, 50), 50);
    balloon(p, QPointF(458, 160), 16, QColor(80, 160, 240), 50);
    props::chick(p, QPointF(60, 290), 20);
    props::apple(p, QPointF(470, 316), 16);
    props::letterBlock(p, QPointF(510, 312), 34, QStringLiteral("A"), QColor(236, 72, 72));
    props::butterfly(p, QPointF(120, 150), 30, QColor(250, 140, 200));
    for (int i = 0; i < 7; ++i)
        flower(p, QPointF(120 + i * 42, 318 + (i % 2) * 10), 7 + (i % 3),
               i % 2 ? QColor(255, 130, 170) : QColor(255, 226, 80));
    programName(p, QPointF(280, 140), 96);
    ribbon(p, QRectF(136, 206, 288, 42), QColor(240, 96, 140));
    LetterStyle sub;
    sub.font = font(faces().sans, 26);
    sub.fill = Qt::white;
    sub.outline = QColor(180, 40, 90);
    sub.outlineWidth = 4;
    sub.shadow = Qt::transparent;
    letterCentred(p, QString::fromUtf8("快乐学习 · 快乐成长"), 280, 237, sub);
    return img;
}

QImage renderFrameDefault() {
    QImage img = canvas(250, 188);
    QPainter p(&img);
    prepare(p);
    verticalGradient(p, QRectF(0, 0, 250, 188), QColor(96, 186, 250), QColor(210, 240, 255));
    smilingSun(p, QPointF(196, 46), 24);
    cloud(p, QRectF(18, 22, 74, 36));
    cloud(p, QRectF(110, 52, 52, 26));
    hill(p, -60, 150, 120, 188, QColor(150, 216, 96));
    hill(p, 90, 310, 112, 188, QColor(126, 206, 88));
    hill(p, -20, 270, 146, 188, QColor(98, 188, 76));
    props::butterfly(p, QPointF(150, 100), 24, QColor(250, 140, 200));
    props::chick(p, QPointF(70, 140), 17);
    const QColor colours[3] = {QColor(255, 120, 160), QColor(255, 220, 70), QColor(180, 130, 250)};
    for (int i = 0; i < 6; ++i) flower(p, QPointF(112 + i * 24, 150 + (i % 2) * 12), 6.5, colours[i % 3]);
    flower(p, QPointF(20, 165), 6, colours[2]);
    return img;
}

}  // namespace scenes
