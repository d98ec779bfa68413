// SPDX-License-Identifier: GPL-3.0-or-later
#include <kit/art.h>

#include <QtMath>
#include <algorithm>

namespace kit::art {

namespace {

// A closed path through `corners` points around `centre`, evenly turned from `startDegrees`, corner i at
// the distance `radius(i)`.
template <class Radius>
QPainterPath around(const QPointF& centre, int corners, qreal startDegrees, Radius radius) {
    QPainterPath path;
    for (int i = 0; i < corners; ++i) {
        const qreal angle = qDegreesToRadians(startDegrees + i * 360.0 / corners);
        const qreal r = radius(i);
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

}  // namespace

QPainterPath regularPolygon(const QPointF& centre, qreal radius, int sides, qreal startDegrees) {
    return around(centre, sides, startDegrees, [radius](int) { return radius; });
}

QPainterPath star(const QPointF& centre, qreal outer, qreal inner) {
    if (inner <= 0) inner = outer * 0.48;
    return around(centre, 10, -90, [outer, inner](int i) { return i % 2 == 0 ? outer : inner; });
}

void drawStar(QPainter& p, const QPointF& centre, qreal outer, bool lit) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath path = star(centre, outer);
    const qreal rim = std::max<qreal>(1.5, outer / 9);
    if (lit) {
        QRadialGradient shine(centre - QPointF(outer * 0.25, outer * 0.3), outer * 1.2);
        shine.setColorAt(0, QColor(0xFF, 0xF5, 0x9D));
        shine.setColorAt(0.6, QColor(0xFF, 0xCA, 0x28));
        shine.setColorAt(1, QColor(0xFF, 0xA0, 0x00));
        p.setBrush(shine);
        p.setPen(QPen(QColor(0xE0, 0x82, 0x00), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    } else {
        p.setBrush(QColor(255, 255, 255, 150));
        p.setPen(QPen(QColor(0xC8, 0xB8, 0xA0), rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    }
    p.drawPath(path);
    p.restore();
}

void drawSpeaker(QPainter& p, const QRectF& box, const QColor& ink, const SpeakerLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width(), h = box.height();
    const qreal back = box.left() + w * look.back;
    QPainterPath body;
    body.moveTo(back, box.top() + h * 0.38);
    body.lineTo(back + w * 0.18, box.top() + h * 0.38);
    body.lineTo(back + w * 0.4, box.top() + h * look.cone);
    body.lineTo(back + w * 0.4, box.bottom() - h * look.cone);
    body.lineTo(back + w * 0.18, box.top() + h * 0.62);
    body.lineTo(back, box.top() + h * 0.62);
    body.closeSubpath();
    if (look.rim > 0)
        p.setPen(QPen(ink, w * look.rim, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(body);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ink, w * look.waveWidth, Qt::SolidLine, Qt::RoundCap));
    for (const SpeakerLook::Wave& wave : look.waves) {
        const QPointF c(box.left() + w * wave.x, box.center().y());
        const qreal r = w * wave.radius;
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), -45 * 16, 90 * 16);
    }
    p.restore();
}

void drawArrow(QPainter& p, const QRectF& box, const QColor& ink, bool left, const ArrowLook& look) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width(), h = box.height();
    QPainterPath arrow;
    // Drawn pointing right, mirrored for left.
    arrow.moveTo(look.tail, 0.38);
    arrow.lineTo(0.5, 0.38);
    arrow.lineTo(0.5, look.head);
    arrow.lineTo(0.9, 0.5);
    arrow.lineTo(0.5, 1 - look.head);
    arrow.lineTo(0.5, 0.62);
    arrow.lineTo(look.tail, 0.62);
    arrow.closeSubpath();
    QTransform t;
    if (left) {
        t.translate(box.right(), box.top());
        t.scale(-w, h);
    } else {
        t.translate(box.left(), box.top());
        t.scale(w, h);
    }
    p.setPen(QPen(look.outline.isValid() ? look.outline : ink, w * look.rim, Qt::SolidLine, Qt::RoundCap,
                  Qt::RoundJoin));
    p.setBrush(ink);
    p.drawPath(t.map(arrow));
    p.restore();
}

void drawPointer(QPainter& p, const QRectF& box, const QColor& fill, const QColor& outline, bool right) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(box.width(), box.height()) * 0.6;
    const QPointF c = box.center();
    const qreal d = right ? 1 : -1;
    QPainterPath path;
    path.moveTo(c.x() + d * s / 2, c.y());
    path.lineTo(c.x() - d * s / 3, c.y() - s / 2);
    path.lineTo(c.x() - d * s / 3, c.y() + s / 2);
    path.closeSubpath();
    p.setPen(QPen(outline, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(fill);
    p.drawPath(path);
    p.restore();
}

void drawCross(QPainter& p, const QRectF& box, const QColor& ink) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, box.width() * 0.16, Qt::SolidLine, Qt::RoundCap));
    const QRectF b =
        box.adjusted(box.width() * 0.22, box.height() * 0.22, -box.width() * 0.22, -box.height() * 0.22);
    p.drawLine(b.topLeft(), b.bottomRight());
    p.drawLine(b.bottomLeft(), b.topRight());
    p.restore();
}

void drawAgain(QPainter& p, const QRectF& box, const QColor& ink) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = box.width();
    const QRectF ring = box.adjusted(w * 0.2, w * 0.2, -w * 0.2, -w * 0.2);
    p.setPen(QPen(ink, w * 0.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(ring, 100 * 16, 290 * 16);
    // The arrow head at the arc's open end (top), pointing along the turn.
    const qreal r = ring.width() / 2;
    const QPointF end(ring.center().x() + r * std::cos(qDegreesToRadians(100.0)),
                      ring.center().y() - r * std::sin(qDegreesToRadians(100.0)));
    QPainterPath head;
    head.moveTo(end + QPointF(w * 0.16, 0));
    head.lineTo(end + QPointF(-w * 0.06, -w * 0.14));
    head.lineTo(end + QPointF(-w * 0.06, w * 0.14));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawPath(head);
    p.restore();
}

void drawDot(QPainter& p, const QPointF& centre, qreal radius, const QColor& fill, const QColor& rim,
             qreal rimWidth) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (rimWidth > 0 && rim.isValid())
        p.setPen(QPen(rim, rimWidth));
    else
        p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}

}  // namespace kit::art
