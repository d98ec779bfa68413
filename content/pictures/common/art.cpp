// SPDX-License-Identifier: GPL-3.0-or-later
#include "art.h"

#include <QPainterPath>
#include <QtMath>
#include <algorithm>
#include <cmath>

#include <kit/art.h>
#include <kit/pictures.h>
#include <kit/style.h>

namespace ktrws {
namespace {

QPainterPath polygon(const QRectF& b, std::initializer_list<QPointF> unitPoints) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& u : unitPoints) {
        const QPointF point(b.left() + u.x() * b.width(), b.top() + u.y() * b.height());
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    path.closeSubpath();
    return path;
}

QPainterPath flatShape(const QRectF& b, const QString& name) {
    const QPointF c = b.center();
    const qreal r = b.width() / 2;
    QPainterPath path;
    if (name == u"circle") {
        path.addEllipse(c, r * 0.9, r * 0.9);
    } else if (name == u"square") {
        path.addRect(QRectF(c.x() - r * 0.78, c.y() - r * 0.78, r * 1.56, r * 1.56));
    } else if (name == u"rectangle") {
        path.addRect(QRectF(c.x() - r * 0.95, c.y() - r * 0.55, r * 1.9, r * 1.1));
    } else if (name == u"triangle") {
        path = kit::art::regularPolygon(c + QPointF(0, r * 0.18), r * 0.98, 3);
    } else if (name == u"oval") {
        path.addEllipse(c, r * 0.95, r * 0.62);
    } else if (name == u"semicircle") {
        const QRectF disc(c.x() - r * 0.95, c.y() - r * 0.6, r * 1.9, r * 1.9);
        path.moveTo(disc.center());
        path.arcTo(disc, 0, 180);
        path.closeSubpath();
    } else if (name == u"trapezoid") {
        path = polygon(b, {{0.3, 0.22}, {0.7, 0.22}, {0.96, 0.78}, {0.04, 0.78}});
    } else if (name == u"rhombus") {
        path = polygon(b, {{0.5, 0.03}, {0.86, 0.5}, {0.5, 0.97}, {0.14, 0.5}});
    } else if (name == u"pentagon") {
        path = kit::art::regularPolygon(c + QPointF(0, r * 0.06), r * 0.95, 5);
    } else if (name == u"star") {
        path = kit::art::star(c + QPointF(0, r * 0.08), r * 0.98, r * 0.98 * 0.4);
    } else if (name == u"heart") {
        const QPointF bottom(c.x(), c.y() + r * 0.85);
        path.moveTo(bottom);
        path.cubicTo(c.x() - r * 1.25, c.y() + r * 0.05, c.x() - r * 0.8, c.y() - r * 1.05, c.x(),
                     c.y() - r * 0.45);
        path.cubicTo(c.x() + r * 0.8, c.y() - r * 1.05, c.x() + r * 1.25, c.y() + r * 0.05, bottom.x(),
                     bottom.y());
        path.closeSubpath();
    } else if (name == u"crescent") {
        QPainterPath outer, inner;
        outer.addEllipse(c, r * 0.9, r * 0.9);
        inner.addEllipse(c + QPointF(r * 0.42, -r * 0.18), r * 0.78, r * 0.78);
        path = outer.subtracted(inner);
    } else if (name == u"sector") {
        const QPointF apex(c.x(), c.y() + r * 0.72);
        const QRectF disc(apex.x() - r * 1.5, apex.y() - r * 1.5, r * 3, r * 3);
        path.moveTo(apex);
        path.arcTo(disc, 55, 70);
        path.closeSubpath();
    }
    return path;
}

void drawSolid(QPainter& p, const QRectF& b, const QString& name, const QColor& fill) {
    const QPointF c = b.center();
    const qreal r = b.width() / 2;
    const QPen rim(fill.darker(160), std::max<qreal>(2, r / 45), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(rim);
    if (name == u"cube" || name == u"cuboid") {
        // An oblique view: front face, top face going back to the right, right face in shade.
        const qreal w = name == u"cube" ? r * 1.15 : r * 1.5;
        const qreal h = name == u"cube" ? r * 1.15 : r * 0.85;
        const qreal depth = r * 0.45;
        const QPointF front(c.x() - w / 2 - depth / 3, c.y() - h / 2 + depth / 2);
        const QRectF face(front, QSizeF(w, h));
        QPainterPath top;
        top.moveTo(face.topLeft());
        top.lineTo(face.topLeft() + QPointF(depth, -depth * 0.8));
        top.lineTo(face.topRight() + QPointF(depth, -depth * 0.8));
        top.lineTo(face.topRight());
        top.closeSubpath();
        QPainterPath side;
        side.moveTo(face.topRight());
        side.lineTo(face.topRight() + QPointF(depth, -depth * 0.8));
        side.lineTo(face.bottomRight() + QPointF(depth, -depth * 0.8));
        side.lineTo(face.bottomRight());
        side.closeSubpath();
        p.setBrush(fill);
        p.drawRect(face);
        p.setBrush(fill.lighter(135));
        p.drawPath(top);
        p.setBrush(fill.darker(130));
        p.drawPath(side);
    } else if (name == u"sphere") {
        QRadialGradient shade(c - QPointF(r * 0.35, r * 0.35), r * 1.3);
        shade.setColorAt(0, fill.lighter(170));
        shade.setColorAt(0.5, fill);
        shade.setColorAt(1, fill.darker(170));
        p.setBrush(shade);
        p.drawEllipse(c, r * 0.88, r * 0.88);
    } else if (name == u"cylinder" || name == u"cone") {
        const qreal w = r * (name == u"cylinder" ? 1.2 : 1.4);
        const qreal ry = r * 0.22;
        const qreal top = c.y() - r * 0.8, bottom = c.y() + r * 0.7;
        QLinearGradient shade(c.x() - w / 2, 0, c.x() + w / 2, 0);
        shade.setColorAt(0, fill.lighter(125));
        shade.setColorAt(0.35, fill.lighter(145));
        shade.setColorAt(1, fill.darker(150));
        QPainterPath body;
        if (name == u"cylinder") {
            body.moveTo(c.x() - w / 2, top);
            body.lineTo(c.x() - w / 2, bottom);
            body.arcTo(QRectF(c.x() - w / 2, bottom - ry, w, 2 * ry), 180, 180);
            body.lineTo(c.x() + w / 2, top);
            body.closeSubpath();
        } else {
            body.moveTo(c.x(), top - r * 0.05);
            body.lineTo(c.x() - w / 2, bottom);
            body.arcTo(QRectF(c.x() - w / 2, bottom - ry, w, 2 * ry), 180, 180);
            body.closeSubpath();
        }
        p.setBrush(shade);
        p.drawPath(body);
        if (name == u"cylinder") {
            p.setBrush(fill.lighter(135));
            p.drawEllipse(QRectF(c.x() - w / 2, top - ry, w, 2 * ry));
        } else {
            // The hidden back half of the base, drawn faintly so the circle reads as a base.
            p.setBrush(Qt::NoBrush);
            QPen dashed = rim;
            dashed.setStyle(Qt::DashLine);
            dashed.setColor(
                QColor(fill.darker(160).red(), fill.darker(160).green(), fill.darker(160).blue(), 110));
            p.setPen(dashed);
            p.drawArc(QRectF(c.x() - w / 2, bottom - ry, w, 2 * ry), 0, 180 * 16);
        }
    }
}

}  // namespace

QStringList shapeNames() {
    return {QStringLiteral("circle"),    QStringLiteral("square"),   QStringLiteral("rectangle"),
            QStringLiteral("triangle"),  QStringLiteral("oval"),     QStringLiteral("semicircle"),
            QStringLiteral("trapezoid"), QStringLiteral("rhombus"),  QStringLiteral("pentagon"),
            QStringLiteral("star"),      QStringLiteral("heart"),    QStringLiteral("crescent"),
            QStringLiteral("sector"),    QStringLiteral("cube"),     QStringLiteral("cuboid"),
            QStringLiteral("sphere"),    QStringLiteral("cylinder"), QStringLiteral("cone")};
}

bool drawShape(QPainter& p, const QRectF& box, const QString& name, const QColor& fill) {
    if (!shapeNames().contains(name)) return false;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    const QPainterPath flat = flatShape(b, name);
    if (!flat.isEmpty()) {
        p.setPen(QPen(fill.darker(150), std::max<qreal>(2, side / 60), Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(fill);
        p.drawPath(flat);
    } else {
        drawSolid(p, b, name, fill);
    }
    p.restore();
    return true;
}

namespace {

// A white radish (白萝卜): a long root that tapers to a tail, pale green at the shoulder, and a tuft
// of leaves. No picture set has one that does not look like a red beet.
void drawRadish(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(box.width(), box.height());
    const QPointF c(box.center().x(), box.center().y());
    const QColor leafInk(0x33, 0x69, 0x1E);
    // Leaves first, so the root's shoulder lies over their stalks.
    const struct {
        qreal angle, length;
    } leaves[] = {{-38, 0.36}, {38, 0.36}, {-14, 0.42}, {14, 0.42}, {0, 0.3}};
    for (const auto& l : leaves) {
        p.save();
        p.translate(c.x(), c.y() - s * 0.14);
        p.rotate(l.angle);
        QPainterPath leaf;
        leaf.moveTo(0, 0);
        leaf.cubicTo(-s * 0.11, -s * l.length * 0.45, -s * 0.09, -s * l.length * 0.85, 0, -s * l.length);
        leaf.cubicTo(s * 0.09, -s * l.length * 0.85, s * 0.11, -s * l.length * 0.45, 0, 0);
        QLinearGradient green(0, 0, 0, -s * l.length);
        green.setColorAt(0, QColor(0x7C, 0xB3, 0x42));
        green.setColorAt(1, QColor(0x43, 0xA0, 0x47));
        p.setPen(QPen(leafInk, s / 110));
        p.setBrush(green);
        p.drawPath(leaf);
        p.setPen(QPen(leafInk, s / 160));
        p.drawLine(QPointF(0, -s * 0.02), QPointF(0, -s * l.length * 0.8));
        p.restore();
    }
    QPainterPath root;
    const qreal top = c.y() - s * 0.16, half = s * 0.13;
    root.moveTo(c.x() - half, top + s * 0.04);
    root.cubicTo(c.x() - half, top - s * 0.03, c.x() + half, top - s * 0.03, c.x() + half, top + s * 0.04);
    root.cubicTo(c.x() + half * 1.05, top + s * 0.3, c.x() + s * 0.05, top + s * 0.5, c.x() + s * 0.01,
                 top + s * 0.62);
    root.lineTo(c.x() - s * 0.005, top + s * 0.62);
    root.cubicTo(c.x() - s * 0.06, top + s * 0.5, c.x() - half * 1.05, top + s * 0.3, c.x() - half,
                 top + s * 0.04);
    QLinearGradient body(QPointF(0, top), QPointF(0, top + s * 0.6));
    body.setColorAt(0, QColor(0xC5, 0xE1, 0xA5));
    body.setColorAt(0.22, QColor(0xF1, 0xF8, 0xE9));
    body.setColorAt(1, QColor(0xFF, 0xFF, 0xFF));
    p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), s / 100));
    p.setBrush(body);
    p.drawPath(root);
    // A few fine rings across the root, as a real radish has.
    p.setPen(QPen(QColor(0xBD, 0xBD, 0xBD), s / 220, Qt::SolidLine, Qt::RoundCap));
    for (qreal t : {0.22, 0.34, 0.44}) {
        const qreal y = top + s * t, w = half * (1.0 - t * 0.9);
        p.drawLine(QPointF(c.x() - w * 0.5, y), QPointF(c.x() + w * 0.2, y + s * 0.01));
    }
    p.restore();
}

void drawPumpkin(QPainter& p, const QRectF& box);

struct Drawing {
    const char* name;
    void (*draw)(QPainter&, const QRectF&);
};
constexpr Drawing kDrawings[] = {{"pumpkin", drawPumpkin}, {"radish", drawRadish}};

}  // namespace

QStringList drawingNames() {
    QStringList names;
    for (const Drawing& d : kDrawings) names << QString::fromLatin1(d.name);
    return names;
}

bool drawDrawing(QPainter& p, const QRectF& box, const QString& name) {
    for (const Drawing& d : kDrawings) {
        if (name == QLatin1String(d.name)) {
            d.draw(p, box);
            return true;
        }
    }
    return false;
}

namespace {

void drawPumpkin(QPainter& p, const QRectF& box) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = std::min(box.width(), box.height());
    const QPointF c(box.center().x(), box.center().y() + s * 0.08);
    const QColor orange(0xF5, 0x7C, 0x00), rim(0xBF, 0x36, 0x0C);
    // Five ribs, the outer ones first so the middle one lies in front.
    const struct {
        qreal dx, w, shade;
    } ribs[] = {{-0.27, 0.3, 118}, {0.27, 0.3, 118}, {-0.14, 0.34, 106}, {0.14, 0.34, 106}, {0, 0.34, 100}};
    for (const auto& rib : ribs) {
        const QRectF r(c.x() + rib.dx * s - rib.w * s / 2, c.y() - s * 0.3, rib.w * s, s * 0.62);
        QRadialGradient shade(r.center() - QPointF(r.width() * 0.2, r.height() * 0.25), r.height() * 0.7);
        shade.setColorAt(0, orange.lighter(125));
        shade.setColorAt(1, orange.darker(rib.shade));
        p.setPen(QPen(rim, s / 90));
        p.setBrush(shade);
        p.drawEllipse(r);
    }
    // The stem and a curl of vine.
    QPainterPath stem;
    stem.moveTo(c.x() - s * 0.04, c.y() - s * 0.27);
    stem.cubicTo(c.x() - s * 0.05, c.y() - s * 0.37, c.x() + s * 0.0, c.y() - s * 0.43, c.x() + s * 0.07,
                 c.y() - s * 0.45);
    stem.lineTo(c.x() + s * 0.09, c.y() - s * 0.4);
    stem.cubicTo(c.x() + s * 0.04, c.y() - s * 0.37, c.x() + s * 0.04, c.y() - s * 0.32, c.x() + s * 0.05,
                 c.y() - s * 0.27);
    stem.closeSubpath();
    p.setPen(QPen(QColor(0x33, 0x55, 0x1B), s / 100));
    p.setBrush(QColor(0x55, 0x8B, 0x2F));
    p.drawPath(stem);
    QPainterPath leaf;
    leaf.moveTo(c.x() - s * 0.03, c.y() - s * 0.33);
    leaf.cubicTo(c.x() - s * 0.2, c.y() - s * 0.48, c.x() - s * 0.33, c.y() - s * 0.38, c.x() - s * 0.3,
                 c.y() - s * 0.3);
    leaf.cubicTo(c.x() - s * 0.22, c.y() - s * 0.28, c.x() - s * 0.1, c.y() - s * 0.28, c.x() - s * 0.03,
                 c.y() - s * 0.33);
    p.setBrush(QColor(0x7C, 0xB3, 0x42));
    p.drawPath(leaf);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x55, 0x8B, 0x2F), s / 80, Qt::SolidLine, Qt::RoundCap));
    QPainterPath curl;
    curl.moveTo(c.x() + s * 0.08, c.y() - s * 0.41);
    curl.cubicTo(c.x() + s * 0.2, c.y() - s * 0.48, c.x() + s * 0.28, c.y() - s * 0.4, c.x() + s * 0.22,
                 c.y() - s * 0.35);
    curl.cubicTo(c.x() + s * 0.18, c.y() - s * 0.32, c.x() + s * 0.15, c.y() - s * 0.37, c.x() + s * 0.19,
                 c.y() - s * 0.39);
    p.drawPath(curl);
    p.restore();
}

}  // namespace

void drawPaint(QPainter& p, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = box.center();
    const qreal r = std::min(box.width(), box.height()) / 2 * 0.82;
    // A blob with eight soft bumps: paint just dropped on paper.
    QPainterPath blob;
    const int steps = 96;
    for (int i = 0; i <= steps; ++i) {
        const qreal a = 2 * M_PI * i / steps;
        const qreal rr = r * (0.9 + 0.08 * std::sin(8 * a) + 0.03 * std::sin(3 * a + 1));
        const QPointF point(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            blob.moveTo(point);
        else
            blob.lineTo(point);
    }
    blob.closeSubpath();
    const bool light = colour.lightness() > 200;
    p.setPen(QPen(light ? QColor(0xB0, 0xA8, 0x98) : colour.darker(135), std::max<qreal>(2, r / 30)));
    p.setBrush(colour);
    p.drawPath(blob);
    // A glossy highlight so it reads as wet paint.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, light ? 0 : 70));
    p.drawEllipse(c + QPointF(-r * 0.35, -r * 0.38), r * 0.22, r * 0.13);
    p.restore();
}

void drawPaintPot(QPainter& p, const QRectF& box, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = std::min(box.width(), box.height());
    const QRectF b(box.center().x() - w / 2, box.center().y() - w / 2, w, w);
    const QRectF body(b.left() + w * 0.14, b.top() + w * 0.3, w * 0.72, w * 0.62);
    p.setPen(QPen(QColor(0x8D, 0x8D, 0x8D), w / 40));
    QLinearGradient metal(body.topLeft(), body.topRight());
    metal.setColorAt(0, QColor(0xE0, 0xE0, 0xE0));
    metal.setColorAt(0.4, QColor(0xFA, 0xFA, 0xFA));
    metal.setColorAt(1, QColor(0xBD, 0xBD, 0xBD));
    p.setBrush(metal);
    p.drawRoundedRect(body, w * 0.06, w * 0.06);
    // The paint on the pot's label and brimming at its mouth.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(
        QRectF(body.left(), body.top() + body.height() * 0.3, body.width(), body.height() * 0.4), 4, 4);
    p.setPen(QPen(colour.lightness() > 200 ? QColor(0xB0, 0xA8, 0x98) : colour.darker(130), w / 40));
    p.drawEllipse(QRectF(body.left(), body.top() - w * 0.08, body.width(), w * 0.16));
    p.restore();
}

void drawCardFace(QPainter& p, const QRectF& box, const Card& card, int index) {
    if (!card.picture.isEmpty()) {
        const int side = static_cast<int>(std::floor(std::min(box.width(), box.height())));
        const QPixmap pixmap =
            kit::picture(card.picture, side, p.device() ? p.device()->devicePixelRatioF() : 0);
        if (!pixmap.isNull())
            p.drawPixmap(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), pixmap);
    } else if (!card.drawing.isEmpty()) {
        drawDrawing(p, box, card.drawing);
    } else if (!card.shape.isEmpty()) {
        drawShape(p, box, card.shape, kit::style::bright(index));
    } else if (card.colour.isValid()) {
        drawPaint(p, box, card.colour);
    }
}

}  // namespace ktrws
