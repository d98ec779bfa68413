// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene_art.h"

#include <QPainterPath>
#include <QtMath>

namespace yyxxs {

namespace {

// The pictures' own colours: a warm yellow face with a deeper rim, brown hair, bright clothes.
const QColor kSkin{0xFF, 0xCA, 0x28}, kSkinRim{0xE0, 0x9A, 0x10}, kHair{0x6D, 0x4C, 0x41},
    kFace{0x40, 0x2A, 0x20}, kCheek{0xFF, 0x8A, 0x80, 150}, kShoe{0x4E, 0x34, 0x2E};

enum class Mouth { Smile, Worried, Open };

struct Person {
    QPointF feet;  // between the feet, on the ground
    qreal height;  // feet to the top of the head (a child 92, a grown-up 124)
    QColor shirt, legs;
    bool girl = false;
    QPointF handLeft, handRight;  // where the hands are (the left one as seen)
    Mouth mouth = Mouth::Smile;
    qreal look = 0;        // the eyes turned this much to the right (-1 … 1)
    bool sitting = false;  // on the ground, the legs out in front to the right
};

void drawHand(QPainter& p, const QPointF& at, qreal r) {
    p.setPen(QPen(kSkinRim, r * 0.35));
    p.setBrush(kSkin);
    p.drawEllipse(at, r, r);
}

// One arm from the shoulder to the hand, bending a little at the elbow, in the shirt's colour.
void drawArm(QPainter& p, const QPointF& shoulder, const QPointF& hand, qreal width, const QColor& sleeve) {
    const QPointF mid = (shoulder + hand) / 2;
    const QPointF bend(mid.x(), mid.y() + width * 0.6);
    QPainterPath arm(shoulder);
    arm.quadTo(bend, hand);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(sleeve.darker(115), width + 2, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm);
    p.setPen(QPen(sleeve, width, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(arm);
    drawHand(p, hand, width * 0.62);
}

void drawHead(QPainter& p, const QPointF& c, qreal r, const Person& who) {
    if (who.girl) {  // two bunches at the sides, behind the face
        p.setPen(Qt::NoPen);
        p.setBrush(kHair);
        p.drawEllipse(QPointF(c.x() - r * 1.02, c.y() + r * 0.2), r * 0.42, r * 0.52);
        p.drawEllipse(QPointF(c.x() + r * 1.02, c.y() + r * 0.2), r * 0.42, r * 0.52);
    }
    p.setPen(QPen(kSkinRim, r * 0.08));
    p.setBrush(kSkin);
    p.drawEllipse(c, r, r);
    // The hair: a cap over the top of the head, with a fringe.
    QPainterPath hair;
    hair.moveTo(c.x() - r * 1.02, c.y() + r * 0.05);
    hair.cubicTo(c.x() - r * 1.1, c.y() - r * 1.35, c.x() + r * 1.1, c.y() - r * 1.35, c.x() + r * 1.02,
                 c.y() + r * 0.05);
    hair.cubicTo(c.x() + r * 0.7, c.y() - r * 0.5, c.x() - r * 0.2, c.y() - r * 0.55, c.x() - r * 1.02,
                 c.y() + r * 0.05);
    p.setPen(Qt::NoPen);
    p.setBrush(kHair);
    p.drawPath(hair);
    // Eyes, cheeks and mouth.
    const qreal dx = who.look * r * 0.14;
    p.setBrush(kFace);
    p.drawEllipse(QPointF(c.x() - r * 0.36 + dx, c.y() + r * 0.12), r * 0.11, r * 0.15);
    p.drawEllipse(QPointF(c.x() + r * 0.36 + dx, c.y() + r * 0.12), r * 0.11, r * 0.15);
    p.setBrush(kCheek);
    p.drawEllipse(QPointF(c.x() - r * 0.6, c.y() + r * 0.42), r * 0.16, r * 0.1);
    p.drawEllipse(QPointF(c.x() + r * 0.6, c.y() + r * 0.42), r * 0.16, r * 0.1);
    const QPointF m(c.x() + dx, c.y() + r * 0.52);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kFace, r * 0.1, Qt::SolidLine, Qt::RoundCap));
    QPainterPath mouth;
    switch (who.mouth) {
        case Mouth::Smile:
            mouth.moveTo(m.x() - r * 0.28, m.y() - r * 0.06);
            mouth.quadTo(m.x(), m.y() + r * 0.24, m.x() + r * 0.28, m.y() - r * 0.06);
            p.drawPath(mouth);
            break;
        case Mouth::Worried:
            mouth.moveTo(m.x() - r * 0.24, m.y() + r * 0.1);
            mouth.quadTo(m.x(), m.y() - r * 0.12, m.x() + r * 0.24, m.y() + r * 0.1);
            p.drawPath(mouth);
            break;
        case Mouth::Open:
            p.setPen(Qt::NoPen);
            p.setBrush(kFace);
            p.drawEllipse(m, r * 0.12, r * 0.15);
            break;
    }
}

void drawPerson(QPainter& p, const Person& who) {
    const qreal u = who.height / 100;  // one hundredth of the person
    const qreal headR = 17 * u;
    const QPointF f = who.feet;
    if (who.sitting) {
        // Sitting on the ground: the body upright over the hips, the legs out in front.
        const QPointF hip(f.x(), f.y() - 6 * u);
        p.setPen(QPen(who.legs.darker(115), 13 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hip, QPointF(hip.x() + 34 * u, hip.y() + 1 * u));
        p.setPen(QPen(who.legs, 11 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(hip, QPointF(hip.x() + 34 * u, hip.y() + 1 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(kShoe);
        p.drawEllipse(QPointF(hip.x() + 40 * u, hip.y() - 2 * u), 5 * u, 7 * u);
        const QRectF body(hip.x() - 14 * u, hip.y() - 36 * u, 28 * u, 38 * u);
        p.setPen(QPen(who.shirt.darker(115), 1.5 * u));
        p.setBrush(who.shirt);
        p.drawRoundedRect(body, 10 * u, 10 * u);
        const QPointF shoulderL(body.left() + 4 * u, body.top() + 7 * u),
            shoulderR(body.right() - 4 * u, body.top() + 7 * u);
        drawArm(p, shoulderL, who.handLeft, 9 * u, who.shirt);
        drawArm(p, shoulderR, who.handRight, 9 * u, who.shirt);
        drawHead(p, QPointF(hip.x(), body.top() - headR + 2 * u), headR, who);
        return;
    }
    const qreal legTop = f.y() - 40 * u;
    // Legs and shoes.
    for (const qreal side : {-1.0, 1.0}) {
        const qreal x = f.x() + side * 6 * u;
        p.setPen(QPen(who.legs.darker(115), 12 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, legTop), QPointF(x, f.y() - 5 * u));
        p.setPen(QPen(who.legs, 10 * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(x, legTop), QPointF(x, f.y() - 5 * u));
        p.setPen(Qt::NoPen);
        p.setBrush(kShoe);
        p.drawEllipse(QPointF(x + side * 2 * u, f.y() - 2 * u), 7 * u, 4 * u);
    }
    // The body: a shirt, or a dress flaring to the knees.
    QPainterPath body;
    const qreal top = f.y() - 66 * u, bottom = who.girl ? f.y() - 28 * u : f.y() - 36 * u;
    const qreal half = 13 * u, flare = who.girl ? 20 * u : 14 * u;
    body.moveTo(f.x() - half, top + 4 * u);
    body.quadTo(f.x() - half, top, f.x() - half + 5 * u, top);
    body.lineTo(f.x() + half - 5 * u, top);
    body.quadTo(f.x() + half, top, f.x() + half, top + 4 * u);
    body.lineTo(f.x() + flare, bottom);
    body.quadTo(f.x(), bottom + 4 * u, f.x() - flare, bottom);
    body.closeSubpath();
    p.setPen(QPen(who.shirt.darker(115), 1.5 * u));
    p.setBrush(who.shirt);
    p.drawPath(body);
    const QPointF shoulderL(f.x() - half + 3 * u, top + 6 * u), shoulderR(f.x() + half - 3 * u, top + 6 * u);
    drawArm(p, shoulderL, who.handLeft, 9 * u, who.shirt);
    drawArm(p, shoulderR, who.handRight, 9 * u, who.shirt);
    drawHead(p, QPointF(f.x(), top - headR + 3 * u), headR, who);
}

void drawGround(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC5, 0xE1, 0xA5));
    p.drawRoundedRect(QRectF(4, 132, 192, 14), 7, 7);
}

void drawApple(QPainter& p, const QPointF& c, qreal r) {
    p.setPen(QPen(QColor(0xB7, 0x1C, 0x1C), r * 0.12));
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    QPainterPath apple;
    apple.moveTo(c.x(), c.y() - r * 0.7);
    apple.cubicTo(c.x() + r * 1.3, c.y() - r * 1.3, c.x() + r * 1.3, c.y() + r * 1.1, c.x(), c.y() + r);
    apple.cubicTo(c.x() - r * 1.3, c.y() + r * 1.1, c.x() - r * 1.3, c.y() - r * 1.3, c.x(), c.y() - r * 0.7);
    p.drawPath(apple);
    p.setPen(QPen(QColor(0x6D, 0x4C, 0x41), r * 0.18, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(c.x(), c.y() - r * 0.7), QPointF(c.x() + r * 0.15, c.y() - r * 1.2));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x66, 0xBB, 0x6A));
    p.drawEllipse(QPointF(c.x() + r * 0.5, c.y() - r * 1.05), r * 0.38, r * 0.2);
}

// "Can I have an apple, please?": a child holds out both hands, a grown-up hands an apple into them.
void drawPlease(QPainter& p) {
    drawGround(p);
    drawPerson(p, {QPointF(62, 138), 92, QColor(0x42, 0xA5, 0xF5), QColor(0x37, 0x47, 0x4F), false,
                   QPointF(88, 92), QPointF(96, 88), Mouth::Smile, 0.8});
    drawPerson(p, {QPointF(150, 138), 124, QColor(0xEC, 0x40, 0x7A), QColor(0x5D, 0x40, 0x37), true,
                   QPointF(110, 76), QPointF(170, 104), Mouth::Smile, -0.8});
    drawApple(p, QPointF(101, 76), 8);
    // A little heart over the child: the word is asked kindly.
    QPainterPath heart;
    const QPointF h(40, 22);
    heart.moveTo(h.x(), h.y() + 6);
    heart.cubicTo(h.x() - 10, h.y() - 2, h.x() - 4, h.y() - 10, h.x(), h.y() - 4);
    heart.cubicTo(h.x() + 4, h.y() - 10, h.x() + 10, h.y() - 2, h.x(), h.y() + 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x52, 0x52));
    p.drawPath(heart);
}

// "I'm sorry!": a child has run into a friend, who sits on the ground; the ball rolls away, and the
// child bends to help the friend up.
void drawSorry(QPainter& p) {
    drawGround(p);
    drawPerson(p, {QPointF(60, 138), 92, QColor(0x66, 0xBB, 0x6A), QColor(0x37, 0x47, 0x4F), false,
                   QPointF(40, 96), QPointF(98, 104), Mouth::Worried, 0.9});
    drawPerson(p, {QPointF(118, 138), 92, QColor(0xFF, 0xA7, 0x26), QColor(0x8D, 0x6E, 0x63), true,
                   QPointF(102, 106), QPointF(136, 128), Mouth::Open, -0.9, true});
    // The bump: short lines where they met.
    p.setPen(QPen(QColor(0xFF, 0x8A, 0x3D), 2.5, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 3; ++i) {
        const qreal a = qDegreesToRadians(-150.0 + i * 30);
        const QPointF c(104, 66);
        p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * 6, c + QPointF(std::cos(a), std::sin(a)) * 13);
    }
    // The ball, rolling away.
    const QPointF ball(184, 126);
    p.setPen(QPen(QColor(0x42, 0x42, 0x42), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(ball, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x42, 0x42, 0x42));
    p.drawPolygon(QPolygonF({ball + QPointF(0, -4), ball + QPointF(4, -1), ball + QPointF(2.5, 3.5),
                             ball + QPointF(-2.5, 3.5), ball + QPointF(-4, -1)}));
    p.setPen(QPen(QColor(0x90, 0xA4, 0xAE), 2, Qt::DotLine, Qt::RoundCap));
    p.drawLine(QPointF(164, 128), QPointF(172, 128));
}

// "Excuse me, can I get past?": a grown-up stands reading in front of the door; a child behind lifts
// a hand to ask, and wants to go by to the door.
void drawExcuseMe(QPainter& p) {
    drawGround(p);
    // The door, where the child wants to go.
    p.setPen(QPen(QColor(0x79, 0x55, 0x48), 2));
    p.setBrush(QColor(0xA1, 0x88, 0x7F));
    p.drawRoundedRect(QRectF(162, 40, 32, 94), 4, 4);
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(168, 92), 3, 3);
    // The grown-up, turned to a book.
    drawPerson(p, {QPointF(124, 138), 124, QColor(0x7E, 0x57, 0xC2), QColor(0x42, 0x42, 0x42), true,
                   QPointF(134, 78), QPointF(144, 80), Mouth::Smile, 0.9});
    p.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1.5));
    p.setBrush(QColor(0x42, 0xA5, 0xF5));
    p.drawRect(QRectF(134, 68, 14, 18));
    // The child with a hand up, asking.
    drawPerson(p, {QPointF(46, 138), 92, QColor(0xEF, 0x53, 0x50), QColor(0x5D, 0x40, 0x37), true,
                   QPointF(32, 104), QPointF(72, 34), Mouth::Smile, 0.8});
    // The way the child wants to go: round the grown-up to the door.
    QPainterPath way(QPointF(66, 120));
    way.cubicTo(QPointF(88, 150), QPointF(140, 152), QPointF(158, 126));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xFF, 0x8A, 0x3D), 3, Qt::DashLine, Qt::RoundCap));
    p.drawPath(way);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0x8A, 0x3D));
    p.drawPolygon(QPolygonF({QPointF(162, 118), QPointF(150, 122), QPointF(160, 131)}));
}

}  // namespace

bool hasScene(const QString& name) {
    return name == QLatin1String("scene:please") || name == QLatin1String("scene:sorry") ||
           name == QLatin1String("scene:excuse-me");
}

QString sceneName(const QString& name) {
    if (name == QLatin1String("scene:please")) return QString::fromUtf8("伸出双手要苹果");
    if (name == QLatin1String("scene:sorry")) return QString::fromUtf8("不小心撞到了小伙伴");
    if (name == QLatin1String("scene:excuse-me")) return QString::fromUtf8("想从旁边过去");
    return {};
}

void drawScene(QPainter& p, const QRectF& rect, const QString& name) {
    if (!hasScene(name)) return;
    const qreal scale = std::min(rect.width() / 200, rect.height() / 150);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(rect.center().x() - 100 * scale, rect.center().y() - 75 * scale);
    p.scale(scale, scale);
    if (name == QLatin1String("scene:please"))
        drawPlease(p);
    else if (name == QLatin1String("scene:sorry"))
        drawSorry(p);
    else
        drawExcuseMe(p);
    p.restore();
}

}  // namespace yyxxs
