// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/props.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>
#include <QtMath>

#include "scenes/kit.h"

namespace scenes::props {

namespace {

QRadialGradient gloss(QPointF c, double r, const QColor& colour) {
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(0.55, colour);
    g.setColorAt(1, colour.darker(130));
    return g;
}

void highlight(QPainter& p, QPointF c, double r) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 140));
    p.drawEllipse(QRectF(c.x() - r * 0.62, c.y() - r * 0.66, r * 0.36, r * 0.5));
}

void leaf(QPainter& p, QPointF base, double len, double angle) {
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath l;
    l.moveTo(0, 0);
    l.quadTo(len * 0.5, -len * 0.45, len, 0);
    l.quadTo(len * 0.5, len * 0.45, 0, 0);
    p.setPen(QPen(QColor(40, 120, 40), 1.2));
    p.setBrush(QColor(96, 184, 72));
    p.drawPath(l);
    p.restore();
}

}  // namespace

void apple(QPainter& p, QPointF c, double r) {
    p.save();
    QPainterPath body;
    body.moveTo(c + QPointF(0, -r * 0.7));
    body.cubicTo(c + QPointF(r * 0.9, -r * 1.2), c + QPointF(r * 1.35, r * 0.3),
                 c + QPointF(r * 0.35, r * 0.95));
    body.cubicTo(c + QPointF(r * 0.15, r * 1.05), c + QPointF(-r * 0.15, r * 1.05),
                 c + QPointF(-r * 0.35, r * 0.95));
    body.cubicTo(c + QPointF(-r * 1.35, r * 0.3), c + QPointF(-r * 0.9, -r * 1.2), c + QPointF(0, -r * 0.7));
    p.setPen(QPen(QColor(150, 20, 20), r * 0.05));
    p.setBrush(gloss(c, r, QColor(228, 40, 40)));
    p.drawPath(body);
    highlight(p, c, r);
    p.setPen(QPen(QColor(110, 70, 30), r * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(0, -r * 0.65), c + QPointF(r * 0.1, -r * 1.05));
    leaf(p, c + QPointF(r * 0.08, -r * 0.95), r * 0.6, -25);
    p.restore();
}

void orange(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(QPen(QColor(200, 110, 10), r * 0.05));
    p.setBrush(gloss(c, r, QColor(255, 150, 30)));
    p.drawEllipse(c, r, r * 0.95);
    highlight(p, c, r);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 130, 40));
    p.drawEllipse(c + QPointF(0, -r * 0.9), r * 0.1, r * 0.07);
    leaf(p, c + QPointF(0, -r * 0.92), r * 0.55, -35);
    p.restore();
}

void banana(QPainter& p, QPointF c, double s) {
    p.save();
    p.translate(c);
    QPainterPath b;
    b.moveTo(-s * 0.5, -s * 0.2);
    b.cubicTo(-s * 0.35, s * 0.35, s * 0.35, s * 0.35, s * 0.55, -s * 0.22);
    b.cubicTo(s * 0.3, s * 0.12, -s * 0.3, s * 0.1, -s * 0.5, -s * 0.2);
    QLinearGradient g(0, -s * 0.2, 0, s * 0.3);
    g.setColorAt(0, QColor(255, 240, 110));
    g.setColorAt(1, QColor(240, 190, 30));
    p.setPen(QPen(QColor(190, 140, 20), s * 0.025, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(b);
    p.setPen(QPen(QColor(110, 80, 30), s * 0.05, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(s * 0.55, -s * 0.22), QPointF(s * 0.62, -s * 0.3));
    p.restore();
}

void strawberry(QPainter& p, QPointF c, double r) {
    p.save();
    QPainterPath body;
    body.moveTo(c + QPointF(-r, -r * 0.45));
    body.cubicTo(c + QPointF(-r * 1.05, r * 0.4), c + QPointF(-r * 0.3, r * 1.1), c + QPointF(0, r * 1.2));
    body.cubicTo(c + QPointF(r * 0.3, r * 1.1), c + QPointF(r * 1.05, r * 0.4), c + QPointF(r, -r * 0.45));
    body.cubicTo(c + QPointF(r * 0.6, -r * 0.85), c + QPointF(-r * 0.6, -r * 0.85),
                 c + QPointF(-r, -r * 0.45));
    p.setPen(QPen(QColor(160, 20, 40), r * 0.05));
    p.setBrush(gloss(c, r, QColor(236, 44, 70)));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 140));
    for (int i = 0; i < 9; ++i) {
        double x = ((i * 37) % 13 - 6) / 6.0 * r * 0.6;
        double y = ((i * 23) % 11) / 11.0 * r * 1.1 - r * 0.3;
        p.drawEllipse(c + QPointF(x * (1.0 - (y + r * 0.3) / (r * 2.4)), y), r * 0.06, r * 0.09);
    }
    for (int i = 0; i < 5; ++i) leaf(p, c + QPointF(0, -r * 0.62), r * 0.55, -180 + i * 45);
    p.restore();
}

void chick(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(QPen(QColor(220, 150, 20), r * 0.05));
    p.setBrush(gloss(c + QPointF(0, r * 0.55), r, QColor(255, 214, 50)));
    p.drawEllipse(c + QPointF(0, r * 0.6), r * 1.05, r * 0.9);
    p.setBrush(gloss(c - QPointF(0, r * 0.5), r * 0.7, QColor(255, 222, 70)));
    p.drawEllipse(c - QPointF(0, r * 0.5), r * 0.7, r * 0.68);
    // Wing.
    p.setBrush(QColor(250, 196, 40));
    p.drawEllipse(QRectF(c.x() + r * 0.1, c.y() + r * 0.3, r * 0.7, r * 0.5));
    // Eye, beak, cheek, feet.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 20));
    p.drawEllipse(c + QPointF(r * 0.2, -r * 0.62), r * 0.1, r * 0.13);
    p.setBrush(Qt::white);
    p.drawEllipse(c + QPointF(r * 0.23, -r * 0.67), r * 0.035, r * 0.035);
    p.setBrush(QColor(255, 130, 120, 170));
    p.drawEllipse(c + QPointF(r * 0.3, -r * 0.3), r * 0.14, r * 0.09);
    QPainterPath beak;
    beak.moveTo(c + QPointF(r * 0.62, -r * 0.55));
    beak.lineTo(c + QPointF(r * 0.95, -r * 0.45));
    beak.lineTo(c + QPointF(r * 0.62, -r * 0.35));
    beak.closeSubpath();
    p.setBrush(QColor(250, 120, 30));
    p.drawPath(beak);
    p.setPen(QPen(QColor(250, 120, 30), r * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-r * 0.3, r * 1.45), c + QPointF(-r * 0.35, r * 1.7));
    p.drawLine(c + QPointF(r * 0.3, r * 1.45), c + QPointF(r * 0.35, r * 1.7));
    p.restore();
}

void butterfly(QPainter& p, QPointF c, double s, const QColor& wings) {
    p.save();
    p.translate(c);
    p.setPen(QPen(wings.darker(150), s * 0.03));
    for (int side : {-1, 1}) {
        p.setBrush(gloss(QPointF(side * s * 0.3, -s * 0.2), s * 0.35, wings));
        p.drawEllipse(QPointF(side * s * 0.3, -s * 0.18), s * 0.3, s * 0.32);
        p.setBrush(gloss(QPointF(side * s * 0.22, s * 0.22), s * 0.22, wings.lighter(115)));
        p.drawEllipse(QPointF(side * s * 0.22, s * 0.2), s * 0.2, s * 0.2);
        p.setBrush(QColor(255, 255, 255, 170));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(side * s * 0.32, -s * 0.2), s * 0.08, s * 0.08);
        p.setPen(QPen(wings.darker(150), s * 0.03));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 50, 40));
    p.drawRoundedRect(QRectF(-s * 0.05, -s * 0.35, s * 0.1, s * 0.7), s * 0.05, s * 0.05);
    p.setPen(QPen(QColor(70, 50, 40), s * 0.025, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -s * 0.33), QPointF(-s * 0.12, -s * 0.52));
    p.drawLine(QPointF(0, -s * 0.33), QPointF(s * 0.12, -s * 0.52));
    p.restore();
}

void car(QPainter& p, QPointF c, double w, const QColor& body) {
    p.save();
    p.translate(c);
    const double h = w * 0.42;
    QPainterPath shell;
    shell.addRoundedRect(QRectF(-w / 2, -h * 0.25, w, h * 0.55), h * 0.2, h * 0.2);
    QPainterPath cabin;
    cabin.moveTo(-w * 0.28, -h * 0.22);
    cabin.lineTo(-w * 0.18, -h * 0.7);
    cabin.lineTo(w * 0.18, -h * 0.7);
    cabin.lineTo(w * 0.3, -h * 0.22);
    cabin.closeSubpath();
    p.setPen(QPen(body.darker(150), w * 0.015));
    p.setBrush(gloss(QPointF(0, -h * 0.2), w * 0.5, body));
    p.drawPath(shell.united(cabin));
    p.setBrush(QColor(200, 236, 255));
    p.setPen(QPen(body.darker(150), w * 0.012));
    QPainterPath glass;
    glass.moveTo(-w * 0.22, -h * 0.27);
    glass.lineTo(-w * 0.15, -h * 0.6);
    glass.lineTo(-w * 0.02, -h * 0.6);
    glass.lineTo(-w * 0.02, -h * 0.27);
    glass.closeSubpath();
    p.drawPath(glass);
    p.drawPath(glass.translated(w * 0.26, 0) * QTransform::fromScale(1, 1));
    for (double x : {-w * 0.28, w * 0.28}) {
        p.setBrush(QColor(50, 50, 60));
        p.drawEllipse(QPointF(x, h * 0.32), h * 0.24, h * 0.24);
        p.setBrush(QColor(200, 200, 210));
        p.drawEllipse(QPointF(x, h * 0.32), h * 0.1, h * 0.1);
    }
    p.setBrush(QColor(255, 236, 120));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(w * 0.46, -h * 0.08), h * 0.07, h * 0.06);
    p.restore();
}

void tree(QPainter& p, QPointF base, double height) {
    p.save();
    const double w = height * 0.55;
    QLinearGradient trunk(base.x() - w * 0.08, 0, base.x() + w * 0.08, 0);
    trunk.setColorAt(0, QColor(150, 96, 52));
    trunk.setColorAt(1, QColor(110, 66, 36));
    p.setPen(Qt::NoPen);
    p.setBrush(trunk);
    p.drawRoundedRect(QRectF(base.x() - w * 0.09, base.y() - height * 0.5, w * 0.18, height * 0.5), 4, 4);
    const QPointF crown = base - QPointF(0, height * 0.66);
    const QPointF blobs[5] = {{0, -height * 0.16},
                              {-w * 0.3, 0},
                              {w * 0.3, 0},
                              {-w * 0.15, height * 0.12},
                              {w * 0.16, height * 0.12}};
    for (const QPointF& b : blobs) {
        p.setBrush(gloss(crown + b, w * 0.32, QColor(78, 176, 70)));
        p.drawEllipse(crown + b, w * 0.32, w * 0.3);
    }
    // A few apples in the crown.
    p.setBrush(QColor(228, 48, 48));
    for (const QPointF& a : {QPointF(-w * 0.22, -height * 0.02), QPointF(w * 0.2, height * 0.06),
                             QPointF(w * 0.02, -height * 0.16)})
        p.drawEllipse(crown + a, w * 0.055, w * 0.055);
    p.restore();
}

void fish(QPainter& p, QPointF c, double len, const QColor& body) {
    p.save();
    p.translate(c);
    QPainterPath tail;
    tail.moveTo(-len * 0.3, 0);
    tail.lineTo(-len * 0.55, -len * 0.2);
    tail.lineTo(-len * 0.55, len * 0.2);
    tail.closeSubpath();
    p.setPen(QPen(body.darker(140), len * 0.02));
    p.setBrush(body.darker(110));
    p.drawPath(tail);
    p.setBrush(gloss(QPointF(0, 0), len * 0.4, body));
    p.drawEllipse(QPointF(0, 0), len * 0.38, len * 0.22);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(len * 0.2, -len * 0.05), len * 0.06, len * 0.06);
    p.setBrush(QColor(30, 30, 40));
    p.drawEllipse(QPointF(len * 0.215, -len * 0.05), len * 0.03, len * 0.035);
    p.restore();
}

void characterTile(QPainter& p, QPointF c, double size, const QString& ch, const QColor& colour,
                   double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    const QRectF r(-size / 2, -size / 2, size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(r.translated(3, 4), size * 0.14, size * 0.14);
    p.setBrush(QColor(255, 252, 244));
    p.setPen(QPen(colour, size * 0.05));
    p.drawRoundedRect(r, size * 0.14, size * 0.14);
    QPen guide(colour.lighter(140), 1.2, Qt::DashLine);
    p.setPen(guide);
    const QRectF in = r.adjusted(size * 0.1, size * 0.1, -size * 0.1, -size * 0.1);
    p.drawLine(QPointF(in.left(), 0), QPointF(in.right(), 0));
    p.drawLine(QPointF(0, in.top()), QPointF(0, in.bottom()));
    LetterStyle st;
    st.font = font(faces().brush, size * 0.66);
    st.fill = QColor(40, 30, 30);
    st.outlineWidth = 0;
    st.shadow = Qt::transparent;
    letterCentred(p, ch, 0, size * 0.25, st);
    p.restore();
}

void writingBrush(QPainter& p, QPointF tip, double length, double angle) {
    p.save();
    p.translate(tip);
    p.rotate(angle);
    // The brush lies along the negative y axis from its tip.
    QPainterPath hair;
    hair.moveTo(0, 0);
    hair.cubicTo(-length * 0.06, -length * 0.08, -length * 0.055, -length * 0.18, -length * 0.045,
                 -length * 0.22);
    hair.lineTo(length * 0.045, -length * 0.22);
    hair.cubicTo(length * 0.055, -length * 0.18, length * 0.06, -length * 0.08, 0, 0);
    QLinearGradient g(0, 0, 0, -length * 0.22);
    g.setColorAt(0, QColor(20, 20, 24));
    g.setColorAt(0.6, QColor(60, 60, 64));
    g.setColorAt(1, QColor(236, 226, 200));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(hair);
    QLinearGradient shaft(-length * 0.035, 0, length * 0.035, 0);
    shaft.setColorAt(0, QColor(200, 140, 70));
    shaft.setColorAt(0.5, QColor(236, 188, 110));
    shaft.setColorAt(1, QColor(170, 110, 50));
    p.setBrush(shaft);
    p.drawRoundedRect(QRectF(-length * 0.035, -length, length * 0.07, length * 0.8), 3, 3);
    p.setBrush(QColor(180, 40, 40));
    p.drawRect(QRectF(-length * 0.045, -length * 0.26, length * 0.09, length * 0.05));
    p.drawEllipse(QPointF(0, -length * 1.02), length * 0.02, length * 0.02);
    p.restore();
}

void inkStone(QPainter& p, QPointF c, double w) {
    p.save();
    p.setPen(QPen(QColor(30, 30, 36), w * 0.02));
    p.setBrush(QColor(70, 72, 84));
    p.drawRoundedRect(QRectF(c.x() - w / 2, c.y() - w * 0.3, w, w * 0.6), w * 0.12, w * 0.12);
    QRadialGradient ink(c + QPointF(0, w * 0.04), w * 0.36);
    ink.setColorAt(0, QColor(10, 10, 14));
    ink.setColorAt(1, QColor(40, 40, 50));
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c + QPointF(0, w * 0.04), w * 0.36, w * 0.2);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawEllipse(c + QPointF(-w * 0.12, -w * 0.02), w * 0.08, w * 0.03);
    p.restore();
}

void bubbleGlyph(QPainter& p, QPointF c, double size, const QString& glyph, const QColor& colour,
                 double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    LetterStyle st;
    st.font = font(faces().round, size, QFont::Bold);
    QLinearGradient g(0, -size * 0.7, 0, 0);
    g.setColorAt(0, colour.lighter(140));
    g.setColorAt(1, colour);
    st.fill = g;
    st.outline = Qt::white;
    st.outlineWidth = size * 0.14;
    st.shadow = QColor(0, 0, 0, 60);
    st.shadowOffset = QPointF(2, 3);
    letterCentred(p, glyph, 0, size * 0.36, st);
    p.restore();
}

void ruler(QPainter& p, QPointF topLeft, double length, double angle) {
    p.save();
    p.translate(topLeft);
    p.rotate(angle);
    const double h = length * 0.14;
    p.setPen(QPen(QColor(190, 140, 40), 1.5));
    p.setBrush(QColor(255, 220, 110));
    p.drawRoundedRect(QRectF(0, 0, length, h), 4, 4);
    p.setPen(QPen(QColor(120, 80, 20), 1.3));
    for (int i = 1; i * length / 20.0 < length - 2; ++i) {
        double x = i * length / 20.0;
        p.drawLine(QPointF(x, 0), QPointF(x, i % 5 == 0 ? h * 0.55 : h * 0.3));
    }
    p.restore();
}

void abacus(QPainter& p, QPointF tl, double w, double h) {
    p.save();
    p.setPen(QPen(QColor(110, 66, 30), w * 0.05));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(tl, QSizeF(w, h)), 6, 6);
    const QColor beads[5] = {QColor(236, 64, 64), QColor(250, 160, 40), QColor(250, 214, 50),
                             QColor(80, 190, 90), QColor(60, 150, 236)};
    for (int row = 0; row < 5; ++row) {
        double y = tl.y() + h * (row + 1) / 6.0;
        p.setPen(QPen(QColor(140, 100, 60), 2));
        p.drawLine(QPointF(tl.x() + 4, y), QPointF(tl.x() + w - 4, y));
        p.setPen(Qt::NoPen);
        for (int b = 0; b < 5; ++b) {
            double x = tl.x() + w * 0.14 + b * w * 0.11 + (b >= 5 - row ? w * 0.22 : 0);
            p.setBrush(gloss(QPointF(x, y), h * 0.06, beads[row]));
            p.drawEllipse(QPointF(x, y), w * 0.052, h * 0.062);
        }
    }
    p.restore();
}

void letterBlock(QPainter& p, QPointF c, double s, const QString& letter, const QColor& colour) {
    p.save();
    p.translate(c);
    // A wooden cube in a cabinet projection: front, top and right side.
    const QRectF front(-s / 2, -s / 2, s, s);
    const double d = s * 0.22;
    QPainterPath top;
    top.moveTo(front.topLeft());
    top.lineTo(front.topLeft() + QPointF(d, -d));
    top.lineTo(front.topRight() + QPointF(d, -d));
    top.lineTo(front.topRight());
    top.closeSubpath();
    QPainterPath side;
    side.moveTo(front.topRight());
    side.lineTo(front.topRight() + QPointF(d, -d));
    side.lineTo(front.bottomRight() + QPointF(d, -d));
    side.lineTo(front.bottomRight());
    side.closeSubpath();
    p.setPen(QPen(colour.darker(160), s * 0.025, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour.lighter(125));
    p.drawPath(top);
    p.setBrush(colour.darker(120));
    p.drawPath(side);
    p.setBrush(colour);
    p.drawRoundedRect(front, s * 0.06, s * 0.06);
    p.setBrush(QColor(255, 255, 255, 235));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(front.adjusted(s * 0.1, s * 0.1, -s * 0.1, -s * 0.1), s * 0.08, s * 0.08);
    LetterStyle st;
    st.font = font(faces().round, s * 0.62);
    st.fill = colour.darker(115);
    st.outlineWidth = 0;
    st.shadow = Qt::transparent;
    letterCentred(p, letter, 0, s * 0.22, st);
    p.restore();
}

void book(QPainter& p, QPointF c, double w, const QColor& cover, const QString& label) {
    p.save();
    p.translate(c);
    const double h = w * 0.72;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(QRectF(-w / 2 + 3, -h / 2 + 5, w, h), 6, 6);
    p.setBrush(QColor(255, 252, 240));
    p.drawRoundedRect(QRectF(-w / 2 + 4, -h / 2 + 4, w, h), 6, 6);
    p.setPen(QPen(cover.darker(140), 2));
    p.setBrush(cover);
    p.drawRoundedRect(QRectF(-w / 2, -h / 2, w, h), 6, 6);
    p.setBrush(cover.darker(120));
    p.drawRect(QRectF(-w / 2, -h / 2, w * 0.1, h));
    LetterStyle st;
    st.font = font(faces().round, h * 0.36);
    st.fill = QColor(255, 255, 255);
    st.outline = cover.darker(150);
    st.outlineWidth = 3;
    st.shadow = Qt::transparent;
    letterCentred(p, label, w * 0.05, h * 0.13, st);
    p.restore();
}

void puzzlePiece(QPainter& p, QPointF c, double s, const QColor& colour, double angle, int tabs) {
    // `tabs` holds one bit per side (top, right, bottom, left): set means a knob sticking out,
    // clear means a hole cut in.
    p.save();
    p.translate(c);
    p.rotate(angle);
    const double h = s / 2, k = s * 0.17;
    QPainterPath piece;
    piece.addRect(QRectF(-h, -h, s, s));
    const QPointF knobs[4] = {{0, -h}, {h, 0}, {0, h}, {-h, 0}};
    for (int side = 0; side < 4; ++side) {
        QPainterPath knob;
        const QPointF dir = knobs[side] / h;
        const bool out = (tabs >> side) & 1;
        knob.addEllipse(knobs[side] + dir * k * (out ? 0.7 : -0.7), k, k);
        piece = out ? piece.united(knob) : piece.subtracted(knob);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(piece.translated(3, 5));
    p.setPen(QPen(colour.darker(145), s * 0.035, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(gloss(QPointF(0, 0), s * 0.6, colour));
    p.drawPath(piece);
    p.restore();
}

void lightBulb(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(QPen(QColor(255, 200, 40), r * 0.09, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 9; ++i) {
        double a = qDegreesToRadians(-200.0 + i * 27.5);
        QPointF d(std::cos(a), std::sin(a));
        p.drawLine(c + d * r * 1.3, c + d * r * 1.7);
    }
    QRadialGradient glow(c, r * 1.3);
    glow.setColorAt(0, QColor(255, 255, 200, 200));
    glow.setColorAt(1, QColor(255, 255, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(c, r * 1.3, r * 1.3);
    QPainterPath glass;
    glass.setFillRule(Qt::WindingFill);
    glass.addEllipse(c, r, r);
    glass.addRect(QRectF(c.x() - r * 0.45, c.y() + r * 0.5, r * 0.9, r * 0.6));
    p.setPen(QPen(QColor(230, 170, 20), r * 0.05));
    p.setBrush(gloss(c, r, QColor(255, 232, 80)));
    p.drawPath(glass.simplified());
    p.setPen(QPen(QColor(230, 140, 20), r * 0.06, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // The filament: two posts joined by a small coil.
    QPainterPath filament;
    filament.moveTo(c + QPointF(-r * 0.22, r * 0.95));
    filament.lineTo(c + QPointF(-r * 0.22, r * 0.05));
    for (int k = 0; k < 3; ++k)
        filament.arcTo(QRectF(c.x() - r * 0.22 + k * r * 0.147, c.y() - r * 0.12, r * 0.147, r * 0.2), 180,
                       -180);
    filament.lineTo(c + QPointF(r * 0.22, r * 0.95));
    p.drawPath(filament);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i % 2 ? QColor(150, 150, 160) : QColor(190, 190, 200));
        p.drawRoundedRect(QRectF(c.x() - r * 0.48, c.y() + r * (1.08 + i * 0.18), r * 0.96, r * 0.18), 3, 3);
    }
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(c.x() - r * 0.62, c.y() - r * 0.66, r * 0.3, r * 0.45));
    p.restore();
}

void gear(QPainter& p, QPointF c, double r, const QColor& colour, double angle) {
    p.save();
    p.translate(c);
    p.rotate(angle);
    QPainterPath g;
    g.addEllipse(QPointF(0, 0), r * 0.8, r * 0.8);
    for (int i = 0; i < 10; ++i) {
        QPainterPath tooth;
        tooth.addRoundedRect(QRectF(-r * 0.14, -r, r * 0.28, r * 0.4), 2, 2);
        g = g.united(QTransform().rotate(i * 36.0).map(tooth));
    }
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), r * 0.3, r * 0.3);
    g = g.subtracted(hole);
    p.setPen(QPen(colour.darker(145), r * 0.05));
    p.setBrush(gloss(QPointF(0, 0), r, colour));
    p.drawPath(g);
    p.restore();
}

void bamboo(QPainter& p, QPointF base, double height, double w) {
    p.save();
    const int joints = int(height / (w * 3.2));
    const double seg = height / qMax(1, joints);
    for (int i = 0; i < joints; ++i) {
        QRectF r(base.x() - w / 2, base.y() - (i + 1) * seg, w, seg - 2);
        QLinearGradient g(r.left(), 0, r.right(), 0);
        g.setColorAt(0, QColor(70, 150, 70));
        g.setColorAt(0.4, QColor(130, 200, 100));
        g.setColorAt(1, QColor(60, 130, 60));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(r, w * 0.3, w * 0.3);
        p.setBrush(QColor(50, 110, 50));
        p.drawRoundedRect(QRectF(r.left() - 1.5, r.top() - 2, w + 3, 4), 2, 2);
        if (i % 2 == 1 && i < joints - 1) {
            double dir = (i % 4 == 1) ? 1 : -1;
            for (int l = 0; l < 3; ++l) {
                p.save();
                p.translate(base.x() + dir * w * 0.4, r.top());
                p.rotate(dir * (20 + l * 22) - (dir < 0 ? 180 : 0));
                QPainterPath lf;
                lf.moveTo(0, 0);
                lf.quadTo(w * 1.6, -w * 0.55, w * 3.6, 0);
                lf.quadTo(w * 1.6, w * 0.55, 0, 0);
                p.setBrush(QColor(70 + l * 20, 160, 70));
                p.drawPath(lf);
                p.restore();
            }
        }
    }
    p.restore();
}

void scroll(QPainter& p, const QRectF& paper, const QStringList& lines) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(paper.translated(4, 5));
    QLinearGradient g(paper.topLeft(), paper.topRight());
    g.setColorAt(0, QColor(246, 236, 206));
    g.setColorAt(0.5, QColor(255, 250, 232));
    g.setColorAt(1, QColor(240, 228, 196));
    p.setBrush(QColor(176, 60, 40));
    p.drawRect(paper.adjusted(-6, -6, 6, 6));
    p.setBrush(g);
    p.drawRect(paper);
    for (double y : {paper.top() - 10.0, paper.bottom() + 4.0}) {
        QLinearGradient rod(0, y, 0, y + 8);
        rod.setColorAt(0, QColor(150, 90, 40));
        rod.setColorAt(1, QColor(100, 56, 24));
        p.setBrush(rod);
        p.drawRoundedRect(QRectF(paper.left() - 14, y, paper.width() + 28, 9), 4, 4);
    }
    // Vertical writing, columns from right to left.
    const double columnWidth = paper.width() / (lines.size() + 0.6);
    const double charSize = columnWidth * 0.78;
    LetterStyle st;
    st.font = font(faces().brush, charSize);
    st.fill = QColor(30, 26, 24);
    st.outlineWidth = 0;
    st.shadow = Qt::transparent;
    for (int col = 0; col < lines.size(); ++col) {
        const double cx = paper.right() - columnWidth * (col + 0.8);
        const QString& line = lines[col];
        for (int i = 0; i < line.size(); ++i)
            letterCentred(p, line.mid(i, 1), cx, paper.top() + 12 + charSize * (i + 0.9) * 1.08, st);
    }
    p.restore();
}

void lantern(QPainter& p, QPointF top, double s) {
    p.save();
    p.setPen(QPen(QColor(120, 70, 30), 1.5));
    p.drawLine(top, top + QPointF(0, s * 0.25));
    const QPointF c = top + QPointF(0, s * 0.75);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 196, 60));
    p.drawRoundedRect(QRectF(c.x() - s * 0.25, top.y() + s * 0.22, s * 0.5, s * 0.1), 2, 2);
    p.drawRoundedRect(QRectF(c.x() - s * 0.25, c.y() + s * 0.4, s * 0.5, s * 0.1), 2, 2);
    p.setBrush(gloss(c, s * 0.5, QColor(226, 50, 40)));
    p.drawEllipse(c, s * 0.5, s * 0.44);
    p.setPen(QPen(QColor(170, 30, 20, 150), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.25, s * 0.44);
    p.drawLine(c - QPointF(0, s * 0.44), c + QPointF(0, s * 0.44));
    p.setPen(QPen(QColor(240, 196, 60), 2));
    for (int i = -2; i <= 2; ++i)
        p.drawLine(c + QPointF(i * s * 0.06, s * 0.5), c + QPointF(i * s * 0.06, s * 0.78));
    p.restore();
}

void musicNote(QPainter& p, QPointF c, double s, const QColor& colour, bool pair) {
    p.save();
    p.translate(c);
    p.rotate(-12);
    QPainterPath note;
    note.addEllipse(QPointF(0, 0), s * 0.26, s * 0.19);
    note.addRect(QRectF(s * 0.2, -s * 0.9, s * 0.08, s * 0.9));
    if (pair) {
        note.addEllipse(QPointF(s * 0.62, -s * 0.12), s * 0.26, s * 0.19);
        note.addRect(QRectF(s * 0.82, -s * 1.02, s * 0.08, s * 0.9));
        QPainterPath beam;
        beam.moveTo(s * 0.2, -s * 0.9);
        beam.lineTo(s * 0.9, -s * 1.02);
        beam.lineTo(s * 0.9, -s * 0.84);
        beam.lineTo(s * 0.2, -s * 0.72);
        beam.closeSubpath();
        note.addPath(beam);
    } else {
        QPainterPath flag;
        flag.moveTo(s * 0.28, -s * 0.9);
        flag.cubicTo(s * 0.55, -s * 0.7, s * 0.6, -s * 0.55, s * 0.45, -s * 0.35);
        flag.cubicTo(s * 0.5, -s * 0.55, s * 0.4, -s * 0.62, s * 0.28, -s * 0.68);
        note.addPath(flag);
    }
    note.setFillRule(Qt::WindingFill);
    p.setPen(QPen(Qt::white, s * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(note.simplified());
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(note.simplified());
    p.restore();
}

void drum(QPainter& p, QPointF c, double w) {
    p.save();
    const double h = w * 0.7;
    QLinearGradient body(c.x() - w / 2, 0, c.x() + w / 2, 0);
    body.setColorAt(0, QColor(190, 40, 50));
    body.setColorAt(0.4, QColor(240, 80, 80));
    body.setColorAt(1, QColor(160, 30, 40));
    p.setPen(QPen(QColor(120, 20, 30), 2));
    p.setBrush(body);
    p.drawRect(QRectF(c.x() - w / 2, c.y() - h / 2, w, h));
    p.drawEllipse(QPointF(c.x(), c.y() + h / 2), w / 2, w * 0.16);
    p.setPen(QPen(QColor(250, 214, 90), 2.5));
    for (int i = 0; i < 5; ++i) {
        double x0 = c.x() - w / 2 + i * w / 4;
        p.drawLine(QPointF(x0, c.y() - h / 2), QPointF(x0 + w / 8, c.y() + h / 2));
        if (i < 4) p.drawLine(QPointF(x0 + w / 8, c.y() + h / 2), QPointF(x0 + w / 4, c.y() - h / 2));
    }
    p.setPen(QPen(QColor(200, 180, 150), 2));
    p.setBrush(QColor(255, 248, 230));
    p.drawEllipse(QPointF(c.x(), c.y() - h / 2), w / 2, w * 0.16);
    p.setPen(QPen(QColor(150, 100, 50), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-w * 0.6, -h * 1.1), c + QPointF(-w * 0.1, -h * 0.55));
    p.drawLine(c + QPointF(w * 0.62, -h * 1.05), c + QPointF(w * 0.12, -h * 0.56));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 214, 90));
    p.drawEllipse(c + QPointF(-w * 0.6, -h * 1.1), 5, 5);
    p.drawEllipse(c + QPointF(w * 0.62, -h * 1.05), 5, 5);
    p.restore();
}

void bunting(QPainter& p, QPointF from, QPointF to, int flags, double sag) {
    static const QColor colours[6] = {QColor(236, 64, 64),  QColor(250, 180, 40), QColor(80, 190, 90),
                                      QColor(60, 150, 236), QColor(168, 88, 210), QColor(240, 96, 186)};
    p.save();
    auto along = [&](double t) {
        QPointF pt = from + (to - from) * t;
        return pt + QPointF(0, sag * 4 * t * (1 - t));
    };
    p.setPen(QPen(QColor(120, 90, 70), 2));
    QPainterPath line;
    line.moveTo(from);
    for (int i = 1; i <= 40; ++i) line.lineTo(along(i / 40.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    for (int i = 0; i < flags; ++i) {
        double t0 = (i + 0.15) / flags, t1 = (i + 0.85) / flags;
        QPointF a = along(t0), b = along(t1);
        QPointF tip = (a + b) / 2 + QPointF(0, (b.x() - a.x()) * 1.1);
        QPolygonF tri({a, b, tip});
        p.setPen(QPen(colours[i % 6].darker(130), 1));
        p.setBrush(colours[i % 6]);
        p.drawPolygon(tri);
    }
    p.restore();
}

}  // namespace scenes::props
