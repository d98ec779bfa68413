// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/frame.h"

#include "common/drawing.h"
#include "common/lettering.h"
#include "common/palette.h"

#include <QtMath>

using namespace gen;

namespace menu {

namespace {

// The border covers this much of the photo on every side, so a photo a pixel off still looks framed.
constexpr double kOverlap = 3.5;

void drawFlower(QPainter& p, QPointF c, double r, const QColor& petal) {
    p.save();
    p.setPen(QPen(shade(petal, -0.4), 1));
    for (int i = 0; i < 5; ++i) {
        double a = qDegreesToRadians(i * 72.0 - 90);
        QPointF at(c.x() + r * 0.55 * std::cos(a), c.y() + r * 0.55 * std::sin(a));
        QRadialGradient g(at, r * 0.5);
        g.setColorAt(0, shade(petal, 0.5));
        g.setColorAt(1, petal);
        p.setBrush(g);
        p.drawEllipse(at, r * 0.45, r * 0.45);
    }
    p.setBrush(QColor(255, 214, 64));
    p.setPen(QPen(QColor(200, 130, 20), 1));
    p.drawEllipse(c, r * 0.32, r * 0.32);
    p.restore();
}

void drawLeaf(QPainter& p, QPointF base, double length, double angleDeg) {
    p.save();
    p.translate(base);
    p.rotate(angleDeg);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.quadTo(length * 0.5, -length * 0.35, length, 0);
    leaf.quadTo(length * 0.5, length * 0.35, 0, 0);
    p.setPen(QPen(QColor(40, 120, 40), 1));
    p.setBrush(QColor(110, 200, 80));
    p.drawPath(leaf);
    p.restore();
}

void drawBow(QPainter& p, QPointF c, double s) {
    p.save();
    const QColor red(236, 64, 96);
    QPen pen(shade(red, -0.45), 1.2);
    p.setPen(pen);
    // Tails first, loops over them, the knot on top.
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath tail;
        tail.moveTo(c);
        tail.lineTo(c + QPointF(side * s * 0.55, s * 1.0));
        tail.lineTo(c + QPointF(side * s * 0.32, s * 0.92));
        tail.lineTo(c + QPointF(side * s * 0.2, s * 1.08));
        tail.closeSubpath();
        p.setBrush(shade(red, -0.1));
        p.drawPath(tail);
    }
    for (int side = -1; side <= 1; side += 2) {
        QPainterPath loop;
        loop.moveTo(c);
        loop.cubicTo(c + QPointF(side * s * 0.5, -s * 0.75), c + QPointF(side * s * 1.15, -s * 0.35),
                     c + QPointF(side * s * 0.95, s * 0.12));
        loop.cubicTo(c + QPointF(side * s * 0.8, s * 0.45), c + QPointF(side * s * 0.35, s * 0.2), c);
        QLinearGradient g(c - QPointF(0, s * 0.6), c + QPointF(0, s * 0.4));
        g.setColorAt(0, shade(red, 0.35));
        g.setColorAt(1, red);
        p.setBrush(g);
        p.drawPath(loop);
    }
    p.setBrush(shade(red, 0.1));
    p.drawRoundedRect(QRectF(c.x() - s * 0.18, c.y() - s * 0.2, s * 0.36, s * 0.4), s * 0.12, s * 0.12);
    p.restore();
}

}  // namespace

QImage drawFrameOverlay() {
    QImage image = canvas(263, 282);
    QPainter p;
    beginPainting(p, image);

    const QRectF window = QRectF(kPhotoArea).adjusted(kOverlap, kOverlap, -kOverlap, -kOverlap);
    const QRectF outer(1.5, 74.5, 260, 205);
    QPainterPath band = roundedRect(outer, 14).subtracted(roundedRect(window, 5));

    // Shadow and body of the band: honey wood, lighter towards the top left.
    drawSoftShadow(p, band, QPointF(1, 2), 3, QColor(40, 20, 0, 120));
    QLinearGradient wood(outer.topLeft(), outer.bottomRight());
    wood.setColorAt(0, QColor(255, 214, 140));
    wood.setColorAt(0.5, QColor(246, 176, 84));
    wood.setColorAt(1, QColor(214, 130, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(wood);
    p.drawPath(band);

    // Candy dots all round the band, in the rainbow's colours.
    const double inset = (outer.left() + window.left()) / 2 - outer.left();
    QRectF track = outer.adjusted(inset, inset + 1.5, -inset, -inset);
    const double perimeter = 2 * (track.width() + track.height());
    const int dots = 34;
    for (int i = 0; i < dots; ++i) {
        double d = perimeter * i / dots;
        QPointF at;
        if (d < track.width())
            at = QPointF(track.left() + d, track.top());
        else if ((d -= track.width()) < track.height())
            at = QPointF(track.right(), track.top() + d);
        else if ((d -= track.height()) < track.width())
            at = QPointF(track.right() - d, track.bottom());
        else
            at = QPointF(track.left(), track.bottom() - (d - track.width()));
        QColor c = palette::rainbow[i % 7];
        QRadialGradient g(at - QPointF(1, 1), 4);
        g.setColorAt(0, shade(c, 0.6));
        g.setColorAt(1, c);
        p.setBrush(g);
        p.setPen(QPen(shade(c, -0.4), 0.8));
        p.drawEllipse(at, 3.0, 3.0);
    }

    // Edges: a white bead round the window, a dark line outside.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 250, 235), 2.2));
    p.drawPath(roundedRect(window.adjusted(-0.5, -0.5, 0.5, 0.5), 5.5));
    p.setPen(QPen(QColor(150, 86, 30), 1.2));
    p.drawPath(roundedRect(window.adjusted(-1.8, -1.8, 1.8, 1.8), 6.5));
    p.drawPath(roundedRect(outer, 14));

    // The sign hangs from the bow on two cords.
    const QRectF sign(56, 22, 151, 44);
    const QPointF bowAt(131.5, 12);
    p.setPen(QPen(QColor(150, 90, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(bowAt + QPointF(-3, 2), QPointF(sign.left() + 22, sign.top() + 4));
    p.drawLine(bowAt + QPointF(3, 2), QPointF(sign.right() - 22, sign.top() + 4));
    QPainterPath board = roundedRect(sign, 13);
    drawSoftShadow(p, board, QPointF(1, 2.5), 3, QColor(40, 20, 0, 130));
    QLinearGradient boardFill(sign.topLeft(), sign.bottomLeft());
    boardFill.setColorAt(0, QColor(255, 250, 236));
    boardFill.setColorAt(1, QColor(255, 226, 170));
    p.setBrush(boardFill);
    p.setPen(QPen(QColor(236, 100, 120), 3));
    p.drawPath(board);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(150, 60, 60), 1));
    p.drawPath(roundedRect(sign.adjusted(-1.5, -1.5, 1.5, 1.5), 14));
    for (double x : {sign.left() + 22, sign.right() - 22}) {
        p.setPen(QPen(QColor(120, 70, 30), 1));
        p.setBrush(QColor(200, 200, 210));
        p.drawEllipse(QPointF(x, sign.top() + 5), 2.4, 2.4);
    }
    LetteringStyle letters;
    letters.fill = QColor(255, 110, 130);
    letters.fillBottom = QColor(226, 50, 90);
    letters.outline = Qt::white;
    letters.outlineWidth = 2.2;
    letters.shadow = QColor(120, 40, 40, 110);
    letters.shadowBlur = 2;
    letter(p, QString::fromUtf8("我的照片"), cjkFont(Face::Sans, 40, QFont::Black),
           sign.adjusted(18, 11, -18, -8), letters);
    drawBow(p, bowAt, 15);

    // Flowers at the top corners of the band, leaves under them.
    drawLeaf(p, QPointF(20, 80), 18, -150);
    drawLeaf(p, QPointF(26, 76), 17, -40);
    drawFlower(p, QPointF(20, 74), 11, QColor(255, 120, 170));
    drawFlower(p, QPointF(40, 81), 6, QColor(255, 196, 60));
    drawLeaf(p, QPointF(243, 80), 18, -30);
    drawLeaf(p, QPointF(236, 76), 17, -140);
    drawFlower(p, QPointF(243, 74), 11, QColor(120, 170, 255));
    drawFlower(p, QPointF(223, 81), 6, QColor(255, 140, 80));
    drawSparkle(p, QPointF(30, 40), 6, QColor(255, 230, 120));
    drawSparkle(p, QPointF(232, 30), 5, QColor(255, 230, 120));

    // Whatever the decoration spilled over, the photo's window stays clear.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(roundedRect(window.adjusted(1, 1, -1, -1), 4));
    p.end();
    return image;
}

}  // namespace menu
