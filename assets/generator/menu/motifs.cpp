// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/motifs.h"

#include "common/drawing.h"
#include "common/lettering.h"
#include "common/palette.h"

#include <QtMath>

using namespace gen;

namespace menu {

namespace {

QPen outlinePen(double r, const QColor& c = palette::ink) {
    return QPen(c, std::max(1.0, r * 0.07), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Colourful glyphs side by side, each with the sticker outline of the titles.
void drawGlyphRow(QPainter& p, QPointF c, double r, const char* glyphs, const QColor* colours, int n) {
    QFont font = cjkFont(Face::Sans, r * 1.1, QFont::Black);
    double step = r * 0.62;
    for (int i = 0; i < n; ++i) {
        QPointF at(c.x() + (i - (n - 1) / 2.0) * step, c.y() + (i % 2 ? -r * 0.12 : r * 0.12));
        QRectF box(at.x() - r * 0.36, at.y() - r * 0.42, r * 0.72, r * 0.84);
        LetteringStyle style;
        style.fill = shade(colours[i], 0.1);
        style.fillBottom = shade(colours[i], -0.15);
        style.outline = Qt::white;
        style.outlineWidth = std::max(1.0, r * 0.08);
        style.shadowBlur = 1;
        style.shadow = QColor(0, 0, 0, 70);
        letter(p, QString(QChar(glyphs[i])), font, box, style);
    }
}

}  // namespace

void drawApple(QPainter& p, QPointF c, double r) {
    p.save();
    QPainterPath body;
    double w = r * 0.78, h = r * 0.74;
    QPointF b = c + QPointF(0, r * 0.12);
    body.moveTo(b.x(), b.y() - h * 0.7);
    body.cubicTo(b.x() + w * 0.5, b.y() - h * 1.15, b.x() + w * 1.25, b.y() - h * 0.5, b.x() + w * 0.8,
                 b.y() + h * 0.5);
    body.cubicTo(b.x() + w * 0.55, b.y() + h * 1.05, b.x() + w * 0.2, b.y() + h * 0.95, b.x(),
                 b.y() + h * 0.85);
    body.cubicTo(b.x() - w * 0.2, b.y() + h * 0.95, b.x() - w * 0.55, b.y() + h * 1.05, b.x() - w * 0.8,
                 b.y() + h * 0.5);
    body.cubicTo(b.x() - w * 1.25, b.y() - h * 0.5, b.x() - w * 0.5, b.y() - h * 1.15, b.x(),
                 b.y() - h * 0.7);
    QRadialGradient g(b + QPointF(-w * 0.35, -h * 0.35), w * 1.4);
    g.setColorAt(0, QColor(255, 140, 130));
    g.setColorAt(0.5, QColor(228, 40, 40));
    g.setColorAt(1, QColor(160, 20, 30));
    p.setPen(outlinePen(r, QColor(110, 20, 20)));
    p.setBrush(g);
    p.drawPath(body);
    // Stem and leaf.
    p.setPen(QPen(QColor(110, 70, 30), r * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(b.x(), b.y() - h * 0.62), QPointF(b.x() + r * 0.08, b.y() - h * 1.1));
    QPainterPath leaf;
    QPointF l0(b.x() + r * 0.1, b.y() - h * 0.95);
    leaf.moveTo(l0);
    leaf.quadTo(l0 + QPointF(r * 0.25, -r * 0.35), l0 + QPointF(r * 0.6, -r * 0.2));
    leaf.quadTo(l0 + QPointF(r * 0.3, r * 0.12), l0);
    p.setPen(outlinePen(r, QColor(30, 100, 30)));
    p.setBrush(QColor(96, 196, 72));
    p.drawPath(leaf);
    // Shine.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 170));
    p.drawEllipse(QPointF(b.x() - w * 0.42, b.y() - h * 0.2), w * 0.13, h * 0.22);
    p.restore();
}

void drawCharacter(QPainter& p, QPointF c, double r) {
    LetteringStyle style;
    style.fill = QColor(236, 60, 60);
    style.fillBottom = QColor(190, 30, 40);
    style.outline = Qt::white;
    style.outlineWidth = std::max(1.0, r * 0.08);
    style.shadowBlur = 1;
    QRectF box(c.x() - r * 0.62, c.y() - r * 0.62, r * 1.24, r * 1.24);
    letter(p, QString::fromUtf8("文"), cjkFont(Face::Serif, r * 1.4, QFont::Black), box, style);
}

void drawNumbers(QPainter& p, QPointF c, double r) {
    const QColor colours[3] = {palette::rainbow[0], palette::rainbow[3], palette::rainbow[4]};
    drawGlyphRow(p, c, r, "123", colours, 3);
}

void drawLetters(QPainter& p, QPointF c, double r) {
    const QColor colours[3] = {palette::rainbow[6], palette::rainbow[1], palette::rainbow[4]};
    drawGlyphRow(p, c, r, "ABC", colours, 3);
}

void drawOpenBook(QPainter& p, QPointF c, double r) {
    p.save();
    const double w = r * 0.8, h = r * 0.55;
    QPointF spine(c.x(), c.y() + h * 0.55);
    QPainterPath cover;
    cover.moveTo(spine + QPointF(0, h * 0.12));
    cover.quadTo(spine + QPointF(-w * 0.5, -h * 0.1), spine + QPointF(-w * 1.05, h * 0.12));
    cover.lineTo(spine + QPointF(-w * 1.05, -h * 1.45));
    cover.lineTo(spine + QPointF(w * 1.05, -h * 1.45));
    cover.lineTo(spine + QPointF(w * 1.05, h * 0.12));
    cover.quadTo(spine + QPointF(w * 0.5, -h * 0.1), spine + QPointF(0, h * 0.12));
    p.setPen(outlinePen(r, QColor(110, 40, 20)));
    p.setBrush(QColor(200, 70, 50));
    p.drawPath(cover);
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath page;
        page.moveTo(spine);
        page.quadTo(spine + QPointF(side * w * 0.5, -h * 0.25), spine + QPointF(side * w * 0.95, -h * 0.02));
        page.lineTo(spine + QPointF(side * w * 0.95, -h * 1.55));
        page.quadTo(spine + QPointF(side * w * 0.5, -h * 1.8), spine + QPointF(0, -h * 1.5));
        page.closeSubpath();
        p.setPen(outlinePen(r, QColor(150, 110, 60)));
        p.setBrush(QColor(255, 250, 232));
        p.drawPath(page);
        p.setPen(QPen(QColor(120, 150, 210), std::max(1.0, r * 0.06), Qt::SolidLine, Qt::RoundCap));
        for (int line = 0; line < 3; ++line) {
            double y = -h * (1.2 - line * 0.33);
            p.drawLine(spine + QPointF(side * w * 0.18, y), spine + QPointF(side * w * 0.78, y + h * 0.05));
        }
    }
    p.restore();
}

void drawPuzzlePiece(QPainter& p, QPointF c, double r) {
    p.save();
    const double s = r * 1.05;
    QRectF sq(c.x() - s * 0.55, c.y() - s * 0.4, s, s);
    QPainterPath piece;
    piece.addRect(sq);
    QPainterPath knob;
    knob.addEllipse(QPointF(sq.center().x(), sq.top()), s * 0.2, s * 0.2);
    knob.addEllipse(QPointF(sq.right(), sq.center().y()), s * 0.2, s * 0.2);
    piece = piece.united(knob);
    QPainterPath notch;
    notch.addEllipse(QPointF(sq.left(), sq.center().y()), s * 0.17, s * 0.17);
    piece = piece.subtracted(notch);
    QRadialGradient g(c - QPointF(s * 0.25, s * 0.25), s * 1.1);
    g.setColorAt(0, QColor(255, 236, 120));
    g.setColorAt(1, QColor(246, 170, 20));
    p.setPen(outlinePen(r, QColor(150, 90, 10)));
    p.setBrush(g);
    p.drawPath(piece.simplified());
    p.restore();
}

void drawBalloons(QPainter& p, QPointF c, double r) {
    p.save();
    struct Balloon {
        QPointF at;
        QColor colour;
        double size;
    };
    const Balloon balloons[3] = {{c + QPointF(-r * 0.4, -r * 0.22), palette::rainbow[4], 0.36},
                                 {c + QPointF(r * 0.42, -r * 0.26), palette::rainbow[2], 0.34},
                                 {c + QPointF(0, -r * 0.4), palette::rainbow[0], 0.4}};
    QPointF knot = c + QPointF(0, r * 0.8);
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, r * 0.05)));
    for (const Balloon& b : balloons) {
        QPointF bottom = b.at + QPointF(0, r * b.size * 1.15);
        QPainterPath string;
        string.moveTo(bottom);
        string.quadTo(QPointF((bottom.x() + knot.x()) / 2 + r * 0.1, (bottom.y() + knot.y()) / 2), knot);
        p.setBrush(Qt::NoBrush);
        p.drawPath(string);
    }
    for (const Balloon& b : balloons) {
        double rx = r * b.size, ry = r * b.size * 1.15;
        QRadialGradient g(b.at + QPointF(-rx * 0.35, -ry * 0.4), rx * 1.5);
        g.setColorAt(0, shade(b.colour, 0.6));
        g.setColorAt(0.5, b.colour);
        g.setColorAt(1, shade(b.colour, -0.3));
        p.setPen(outlinePen(r, shade(b.colour, -0.5)));
        p.setBrush(g);
        p.drawEllipse(b.at, rx, ry);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 180));
        p.drawEllipse(b.at + QPointF(-rx * 0.4, -ry * 0.35), rx * 0.18, ry * 0.22);
    }
    p.restore();
}

void drawGlobe(QPainter& p, QPointF c, double r) {
    p.save();
    const double g = r * 0.78;
    QRadialGradient sea(c + QPointF(-g * 0.35, -g * 0.35), g * 1.4);
    sea.setColorAt(0, QColor(140, 210, 255));
    sea.setColorAt(1, QColor(30, 110, 210));
    p.setPen(outlinePen(r, QColor(20, 60, 130)));
    p.setBrush(sea);
    p.drawEllipse(c, g, g);
    QPainterPath ball;
    ball.addEllipse(c, g, g);
    p.setClipPath(ball);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(96, 196, 72));
    p.drawEllipse(c + QPointF(-g * 0.35, -g * 0.3), g * 0.45, g * 0.32);
    p.drawEllipse(c + QPointF(-g * 0.15, g * 0.25), g * 0.22, g * 0.4);
    p.drawEllipse(c + QPointF(g * 0.5, -g * 0.05), g * 0.3, g * 0.45);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, r * 0.05)));
    p.drawEllipse(c, g * 0.45, g);
    p.drawLine(c + QPointF(-g, 0), c + QPointF(g, 0));
    p.drawLine(c + QPointF(0, -g), c + QPointF(0, g));
    p.restore();
}

void drawGear(QPainter& p, QPointF c, double r) {
    p.save();
    const int teeth = 8;
    const double outer = r * 0.82, inner = r * 0.62;
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        double a = qDegreesToRadians(i * 360.0 / (teeth * 4) - 6);
        double radius = (i % 4 < 2) ? outer : inner;
        QPointF pt(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, r * 0.24, r * 0.24);
    gear = gear.subtracted(hole);
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.3), r * 1.2);
    g.setColorAt(0, QColor(235, 240, 248));
    g.setColorAt(1, QColor(130, 145, 165));
    p.setPen(outlinePen(r, QColor(60, 70, 90)));
    p.setBrush(g);
    p.drawPath(gear);
    p.restore();
}

void drawQuestionMark(QPainter& p, QPointF c, double r) {
    LetteringStyle style;
    style.fill = QColor(255, 150, 30);
    style.fillBottom = QColor(230, 100, 0);
    style.outline = Qt::white;
    style.outlineWidth = std::max(1.0, r * 0.1);
    style.shadowBlur = 1;
    QRectF box(c.x() - r * 0.55, c.y() - r * 0.78, r * 1.1, r * 1.56);
    letter(p, QStringLiteral("?"), cjkFont(Face::Sans, r * 1.6, QFont::Black), box, style);
}

}  // namespace menu
