// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/cursors.h"

#include "common/drawing.h"
#include "common/palette.h"

#include <QtMath>

using namespace gen;

namespace menu {

namespace {

constexpr int kFrames = 8;

QPainterPath arrowPath() {
    // The classic pointer, tip at (1,1), a little plumper than usual so young eyes find it.
    QPainterPath path;
    path.moveTo(1.5, 1.5);
    path.lineTo(1.5, 22);
    path.lineTo(6.5, 17.5);
    path.lineTo(10.5, 26.5);
    path.lineTo(14.5, 24.8);
    path.lineTo(10.6, 16);
    path.lineTo(17.5, 16);
    path.closeSubpath();
    return path;
}

QPainterPath handPath() {
    // A hand pointing up with its index finger; the fingertip is at (11, 1).
    QPainterPath hand;
    hand.setFillRule(Qt::WindingFill);
    hand.addRoundedRect(QRectF(8, 1, 6, 16), 3, 3);               // index finger
    hand.addRoundedRect(QRectF(13.2, 9.5, 5, 10), 2.5, 2.5);      // middle
    hand.addRoundedRect(QRectF(17.4, 10.8, 4.8, 9.5), 2.4, 2.4);  // ring
    hand.addRoundedRect(QRectF(21.4, 12.4, 4.4, 8.4), 2.2, 2.2);  // little
    hand.addRoundedRect(QRectF(8, 14, 17.8, 13.5), 5, 5);         // palm
    QPainterPath thumb;
    thumb.moveTo(9, 17);
    thumb.cubicTo(6, 14.5, 2.5, 14, 2.6, 16.8);
    thumb.cubicTo(2.8, 19, 6.5, 22.5, 9.5, 25);
    thumb.closeSubpath();
    return hand.united(thumb).simplified();
}

}  // namespace

CursorArt rainbowArrow() {
    CursorArt art{{}, QPoint(1, 1), 8};
    const QPainterPath arrow = arrowPath();
    for (int f = 0; f < kFrames; ++f) {
        QImage frame = canvas(32, 32);
        QPainter p;
        beginPainting(p, frame);
        drawSoftShadow(p, arrow, QPointF(1.2, 1.5), 2, QColor(0, 0, 0, 110));
        // The whole rainbow runs across the arrow and moves on by an eighth each frame.
        QLinearGradient g(QPointF(0, 0), QPointF(16, 24));
        for (int i = 0; i <= 12; ++i) {
            const double t = i / 12.0;
            g.setColorAt(t, QColor::fromHsvF(std::fmod(t + double(f) / kFrames, 1.0), 0.78, 1.0));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPath(arrow);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        p.setPen(QPen(QColor(40, 30, 60), 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPathStroker stroker;
        stroker.setWidth(1.6);
        p.drawPath(arrow.united(stroker.createStroke(arrow)).simplified());
        p.end();
        art.frames.push_back(frame);
    }
    return art;
}

CursorArt glowingHand() {
    CursorArt art{{}, QPoint(11, 1), 7};
    const QPainterPath hand = handPath();
    for (int f = 0; f < kFrames; ++f) {
        // The glow swells and fades once per cycle.
        const double pulse = 0.5 - 0.5 * std::cos(2 * M_PI * f / kFrames);
        QImage frame = canvas(32, 32);
        QPainter p;
        beginPainting(p, frame);
        drawGlow(p, hand, 2 + int(pulse * 3 + 0.5),
                 QColor(255, 200 + int(40 * pulse), 40, 150 + int(105 * pulse)));
        QLinearGradient skin(QPointF(0, 0), QPointF(0, 28));
        skin.setColorAt(0, QColor(255, 250, 240));
        skin.setColorAt(1, QColor(255, 226, 190));
        p.setPen(QPen(QColor(90, 50, 20), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(skin);
        p.drawPath(hand);
        // Creases between the folded fingers.
        p.setPen(QPen(QColor(170, 110, 70), 0.8, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14, 15), QPointF(14, 19));
        p.drawLine(QPointF(18.2, 16), QPointF(18.2, 20));
        p.drawLine(QPointF(22, 17), QPointF(22, 20.5));
        drawSparkle(p, QPointF(25.5, 4.5), 2.5 + 2.5 * pulse, QColor(255, 220, 80));
        p.end();
        art.frames.push_back(frame);
    }
    return art;
}

}  // namespace menu
