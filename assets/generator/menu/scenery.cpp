// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/scenery.h"

#include "common/drawing.h"
#include "common/palette.h"

#include <QtMath>

using namespace gen;

namespace menu {

namespace {

const QColor kLine(70, 50, 40);

QPen line(double width, const QColor& c = kLine) {
    return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void fillEllipse(QPainter& p, QPointF c, double rx, double ry, const QColor& fill, const QPen& pen) {
    p.setPen(pen);
    p.setBrush(fill);
    p.drawEllipse(c, rx, ry);
}

}  // namespace

void drawTree(QPainter& p, QPointF base, double s) {
    p.save();
    p.translate(base);
    p.scale(s, s);
    QPainterPath trunk;
    trunk.moveTo(-11, 0);
    trunk.quadTo(-6, -40, -8, -80);
    trunk.lineTo(8, -80);
    trunk.quadTo(6, -40, 12, 0);
    trunk.closeSubpath();
    QLinearGradient bark(-12, 0, 12, 0);
    bark.setColorAt(0, QColor(150, 96, 56));
    bark.setColorAt(1, QColor(112, 68, 36));
    p.setPen(line(2));
    p.setBrush(bark);
    p.drawPath(trunk);
    // A round crown of overlapping leafy balls, lit from the upper left.
    const QPointF balls[] = {{-34, -96}, {30, -98},   {-16, -126}, {18, -128},
                             {0, -104},  {-40, -122}, {38, -124},  {0, -150}};
    const double radii[] = {30, 30, 32, 32, 34, 22, 22, 28};
    QPainterPath crown;
    crown.setFillRule(Qt::WindingFill);
    for (int i = 0; i < 8; ++i) crown.addEllipse(balls[i], radii[i], radii[i]);
    crown = crown.simplified();
    QRadialGradient leaves(QPointF(-20, -150), 95);
    leaves.setColorAt(0, QColor(170, 230, 100));
    leaves.setColorAt(0.6, QColor(88, 180, 66));
    leaves.setColorAt(1, QColor(46, 130, 52));
    p.setPen(line(2.2, QColor(40, 100, 40)));
    p.setBrush(leaves);
    p.drawPath(crown);
    // Apples for a bit of colour.
    for (QPointF a :
         {QPointF(-30, -110), QPointF(22, -140), QPointF(28, -100), QPointF(-8, -135), QPointF(-44, -130)}) {
        fillEllipse(p, a, 6, 6, QColor(236, 50, 50), line(1.2, QColor(140, 20, 20)));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 170));
        p.drawEllipse(a + QPointF(-2, -2), 1.8, 1.8);
    }
    p.restore();
}

void drawBunny(QPainter& p, QPointF base, double s) {
    p.save();
    p.translate(base);
    p.scale(s, s);
    const QColor fur(255, 255, 255), shadowFur(222, 226, 236), pink(255, 170, 190);
    QPen pen = line(2);
    drawSoftShadow(
        p,
        [] {
            QPainterPath path;
            path.addEllipse(QPointF(0, 0), 34, 7);
            return path;
        }(),
        QPointF(0, 0), 4, QColor(0, 60, 0, 80));
    // Ears first so the head covers their roots.
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(side * 11, -78);
        p.rotate(side * 12);
        fillEllipse(p, QPointF(0, -22), 9, 24, fur, pen);
        fillEllipse(p, QPointF(0, -20), 4.5, 17, pink, Qt::NoPen);
        p.restore();
    }
    fillEllipse(p, QPointF(0, -28), 30, 28, fur, pen);       // body
    fillEllipse(p, QPointF(28, -12), 8, 8, shadowFur, pen);  // tail
    fillEllipse(p, QPointF(-14, -4), 11, 6, fur, pen);       // feet
    fillEllipse(p, QPointF(14, -4), 11, 6, fur, pen);
    fillEllipse(p, QPointF(0, -70), 25, 22, fur, pen);  // head
    // Face.
    fillEllipse(p, QPointF(-9, -73), 3.6, 4.4, kLine, Qt::NoPen);
    fillEllipse(p, QPointF(9, -73), 3.6, 4.4, kLine, Qt::NoPen);
    fillEllipse(p, QPointF(-8, -74.5), 1.3, 1.3, Qt::white, Qt::NoPen);
    fillEllipse(p, QPointF(10, -74.5), 1.3, 1.3, Qt::white, Qt::NoPen);
    fillEllipse(p, QPointF(-16, -64), 5, 3, QColor(255, 150, 170, 170), Qt::NoPen);
    fillEllipse(p, QPointF(16, -64), 5, 3, QColor(255, 150, 170, 170), Qt::NoPen);
    fillEllipse(p, QPointF(0, -66), 3, 2.2, pink, line(1));
    QPainterPath mouth;
    mouth.moveTo(-5, -60);
    mouth.quadTo(-2.5, -57, 0, -61);
    mouth.quadTo(2.5, -57, 5, -60);
    p.setPen(line(1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mouth);
    // Paws holding a carrot.
    QPainterPath carrot;
    carrot.moveTo(-6, -40);
    carrot.lineTo(8, -40);
    carrot.lineTo(1, -14);
    carrot.closeSubpath();
    p.setPen(line(1.5, QColor(180, 80, 0)));
    p.setBrush(QColor(255, 140, 30));
    p.drawPath(carrot);
    p.setPen(line(2.2, QColor(60, 150, 50)));
    p.drawLine(QPointF(1, -40), QPointF(-4, -50));
    p.drawLine(QPointF(1, -40), QPointF(5, -51));
    fillEllipse(p, QPointF(-8, -36), 6, 5, fur, pen);
    fillEllipse(p, QPointF(9, -36), 6, 5, fur, pen);
    p.restore();
}

void drawChick(QPainter& p, QPointF base, double s) {
    p.save();
    p.translate(base);
    p.scale(s, s);
    QPen pen = line(1.8, QColor(150, 90, 10));
    drawSoftShadow(
        p,
        [] {
            QPainterPath path;
            path.addEllipse(QPointF(0, 0), 20, 5);
            return path;
        }(),
        QPointF(0, 0), 3, QColor(0, 60, 0, 80));
    p.setPen(line(2, QColor(230, 120, 20)));
    p.drawLine(QPointF(-6, -8), QPointF(-7, 0));
    p.drawLine(QPointF(6, -8), QPointF(7, 0));
    QRadialGradient body(QPointF(-6, -30), 32);
    body.setColorAt(0, QColor(255, 250, 170));
    body.setColorAt(1, QColor(255, 204, 40));
    p.setPen(pen);
    p.setBrush(body);
    p.drawEllipse(QPointF(0, -22), 19, 16);
    p.drawEllipse(QPointF(0, -46), 14, 13);
    // Wing, eyes, beak, a tuft.
    QPainterPath wing;
    wing.moveTo(8, -26);
    wing.quadTo(22, -24, 16, -14);
    wing.quadTo(10, -14, 8, -26);
    p.setBrush(QColor(255, 214, 60));
    p.drawPath(wing);
    fillEllipse(p, QPointF(-5, -48), 2.4, 2.8, kLine, Qt::NoPen);
    fillEllipse(p, QPointF(5, -48), 2.4, 2.8, kLine, Qt::NoPen);
    QPainterPath beak;
    beak.moveTo(-4, -43);
    beak.lineTo(4, -43);
    beak.lineTo(0, -37);
    beak.closeSubpath();
    p.setPen(line(1, QColor(200, 90, 0)));
    p.setBrush(QColor(255, 130, 20));
    p.drawPath(beak);
    p.setPen(line(2, QColor(220, 160, 20)));
    p.drawLine(QPointF(0, -59), QPointF(-3, -65));
    p.drawLine(QPointF(0, -59), QPointF(3, -66));
    p.restore();
}

void drawMeadowFlower(QPainter& p, QPointF base, double s, const QColor& petal) {
    p.save();
    p.translate(base);
    p.scale(s, s);
    p.setPen(line(2, QColor(50, 130, 50)));
    p.drawLine(QPointF(0, 0), QPointF(0, -18));
    QPainterPath leaf;
    leaf.moveTo(0, -5);
    leaf.quadTo(8, -12, 10, -6);
    leaf.quadTo(5, -3, 0, -5);
    p.setBrush(QColor(100, 190, 70));
    p.setPen(line(1, QColor(50, 130, 50)));
    p.drawPath(leaf);
    p.setPen(line(1, shade(petal, -0.4)));
    for (int i = 0; i < 5; ++i) {
        double a = qDegreesToRadians(i * 72.0 - 90);
        fillEllipse(p, QPointF(5.5 * std::cos(a), -22 + 5.5 * std::sin(a)), 4.5, 4.5, petal,
                    line(1, shade(petal, -0.4)));
    }
    fillEllipse(p, QPointF(0, -22), 3.2, 3.2, QColor(255, 220, 60), line(1, QColor(200, 130, 20)));
    p.restore();
}

void drawButterfly(QPainter& p, QPointF c, double s, const QColor& wing) {
    p.save();
    p.translate(c);
    p.scale(s, s);
    for (int side = -1; side <= 1; side += 2) {
        fillEllipse(p, QPointF(side * 8, -5), 8, 7, wing, line(1.2, shade(wing, -0.5)));
        fillEllipse(p, QPointF(side * 6, 6), 5.5, 5, shade(wing, 0.25), line(1.2, shade(wing, -0.5)));
        fillEllipse(p, QPointF(side * 9, -6), 2.5, 2.5, QColor(255, 255, 255, 200), Qt::NoPen);
    }
    fillEllipse(p, QPointF(0, 0), 2, 9, kLine, Qt::NoPen);
    p.setPen(line(1));
    p.drawLine(QPointF(0, -8), QPointF(-4, -15));
    p.drawLine(QPointF(0, -8), QPointF(4, -15));
    p.restore();
}

void drawBookStack(QPainter& p, QPointF base, double s) {
    p.save();
    p.translate(base);
    p.scale(s, s);
    drawSoftShadow(
        p,
        [] {
            QPainterPath path;
            path.addEllipse(QPointF(0, 0), 40, 6);
            return path;
        }(),
        QPointF(0, 0), 3, QColor(0, 60, 0, 90));
    struct Book {
        double x, w, h;
        QColor cover;
        double tilt;
    };
    const Book books[] = {{-34, 68, 13, QColor(52, 150, 236), 0},
                          {-30, 62, 12, QColor(236, 72, 96), -2},
                          {-28, 58, 11, QColor(250, 180, 40), 1.5}};
    double y = 0;
    for (const Book& b : books) {
        p.save();
        p.translate(0, y);
        p.rotate(b.tilt);
        QRectF r(b.x, -b.h, b.w, b.h);
        p.setPen(line(1.5, shade(b.cover, -0.5)));
        p.setBrush(b.cover);
        p.drawRoundedRect(r, 2.5, 2.5);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 236));
        p.drawRect(QRectF(r.right() - 6, r.top() + 2, 4, r.height() - 4));
        p.setBrush(shade(b.cover, 0.4));
        p.drawRect(QRectF(r.left() + 10, r.top() + 3, 14, r.height() - 6));
        p.restore();
        y -= b.h;
    }
    p.restore();
}

}  // namespace menu
