// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/emblem.h"

#include "common/drawing.h"
#include "common/palette.h"

using namespace gen;

namespace menu {

void paintEmblem(QPainter& p, int size, Shadow shadow) {
    const double s = size / 100.0;  // the emblem is designed on a 100-unit square
    p.scale(s, s);
    const bool tiny = size < 24;
    const bool small = size < 40;

    if (!tiny) {
        // The rainbow arcs behind the star.
        const QPointF c(50, small ? 66 : 70);
        const double band = small ? 8.5 : 7;
        const int bands = small ? 4 : 6;
        const int pick[6] = {0, 1, 2, 3, 4, 6};
        for (int i = 0; i < bands; ++i) {
            double r = 48 - i * band;
            QPen pen(palette::rainbow[small ? pick[i] + (i > 1 ? 1 : 0) : pick[i]], band + 0.6, Qt::SolidLine,
                     Qt::FlatCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(c.x() - r + band / 2, c.y() - r + band / 2, 2 * r - band, 2 * r - band), 0,
                      180 * 16);
        }
    }

    // The star, golden, with a dark outline thick enough to survive downscaling.
    const QPointF starC(50, tiny ? 54 : 58);
    const double radius = tiny ? 50 : (small ? 42 : 38);
    QPainterPath starPath = star(starC, radius, 0.52);
    if (!tiny && shadow == Shadow::Soft)
        drawSoftShadow(p, starPath, QPointF(0, 2.5), int(4 * s + 1), QColor(60, 30, 0, 120));
    QRadialGradient g(starC + QPointF(-radius * 0.3, -radius * 0.35), radius * 1.3);
    g.setColorAt(0, QColor(255, 250, 190));
    g.setColorAt(0.45, QColor(255, 214, 48));
    g.setColorAt(1, QColor(244, 150, 20));
    p.setPen(
        QPen(QColor(150, 70, 10), tiny ? 7 : (small ? 5 : 3.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(starPath);

    // The face: two eyes and a wide smile, rosy cheeks on the larger sizes.
    const double eyeR = tiny ? 6.5 : (small ? 5.2 : 4.2);
    const double eyeDx = tiny ? 12 : 10.5;
    const QPointF faceC = starC + QPointF(0, tiny ? 6 : 5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 36, 10));
    p.drawEllipse(faceC + QPointF(-eyeDx, -8), eyeR * 0.85, eyeR);
    p.drawEllipse(faceC + QPointF(eyeDx, -8), eyeR * 0.85, eyeR);
    if (!small) {
        p.setBrush(Qt::white);
        p.drawEllipse(faceC + QPointF(-eyeDx + 1.2, -9.5), 1.4, 1.4);
        p.drawEllipse(faceC + QPointF(eyeDx + 1.2, -9.5), 1.4, 1.4);
        p.setBrush(QColor(255, 120, 120, 150));
        p.drawEllipse(faceC + QPointF(-17, 3), 5, 3.2);
        p.drawEllipse(faceC + QPointF(17, 3), 5, 3.2);
    }
    QPainterPath smile;
    const double w = tiny ? 13 : 11;
    smile.moveTo(faceC + QPointF(-w, 1));
    smile.quadTo(faceC + QPointF(0, tiny ? 16 : 14), faceC + QPointF(w, 1));
    p.setPen(QPen(QColor(70, 36, 10), tiny ? 6 : (small ? 4.5 : 3.2), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(smile);
}

QImage drawEmblem(int size) {
    QImage image = canvas(size, size);
    QPainter p;
    beginPainting(p, image);
    paintEmblem(p, size, Shadow::Soft);
    p.end();
    return image;
}

std::vector<QImage> trayIconImages() {
    return {drawEmblem(16), drawEmblem(24), drawEmblem(32), drawEmblem(48)};
}

}  // namespace menu
