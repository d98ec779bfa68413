// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

#include "scenes/kit.h"
#include "scenes/pictures.h"
#include "scenes/props.h"

// The settings window: its background with the heading, and the faces of its four buttons.
namespace scenes {

namespace {

// Layout of the window, for leaving room around its controls.
constexpr QRectF kPreview{42, 88, 250, 188};
constexpr QRectF kButtons{45, 296, 246, 67};
constexpr QRectF kFrame{320, 34, 263, 282};

// A grassy mound whose both ends meet the bottom edge, for grass that stops short of the left.
void mound(QPainter& p, double x0, double x1, double crest, double bottom, const QColor& colour) {
    // A cubic with both control points at c peaks at a quarter of the way from c to the ends.
    const double c = (crest - 0.25 * bottom) / 0.75;
    QPainterPath path;
    path.moveTo(x0, bottom);
    path.cubicTo(x0 + (x1 - x0) * 0.3, c, x0 + (x1 - x0) * 0.7, c, x1, bottom);
    path.closeSubpath();
    QLinearGradient g(0, crest, 0, bottom);
    g.setColorAt(0, colour.lighter(112));
    g.setColorAt(1, colour.darker(108));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

}  // namespace

QImage renderSettingsBackground() {
    QImage img = canvas(625, 418);
    QPainter p(&img);
    prepare(p);
    verticalGradient(p, QRectF(0, 0, 625, 418), QColor(255, 244, 226), QColor(222, 240, 255));
    sparkles(p, QRectF(0, 0, 625, 418), 90, 7, QColor(255, 255, 255, 120));
    // Grass along the bottom right, under the frame.
    mound(p, 290, 760, 340, 418, QColor(150, 214, 110));
    mound(p, 240, 560, 366, 418, QColor(116, 196, 90));
    for (int i = 0; i < 6; ++i)
        flower(p, QPointF(348 + i * 44, 376 + (i % 2) * 14), 8 + (i % 3),
               i % 2 ? QColor(255, 140, 180) : QColor(255, 214, 70));
    props::butterfly(p, QPointF(600, 250), 30, QColor(140, 190, 250));
    star(p, QPointF(602, 60), 10, 4.5, QColor(255, 214, 60), 12);
    star(p, QPointF(596, 150), 7, 3, QColor(255, 170, 200), -8);

    // A halo behind the frame so that what shows around its ornaments stays quiet.
    QRadialGradient halo(kFrame.center(), kFrame.width() * 0.72);
    halo.setColorAt(0, QColor(255, 255, 250, 190));
    halo.setColorAt(1, QColor(255, 255, 250, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(kFrame.center(), kFrame.width() * 0.72, kFrame.height() * 0.66);

    // One soft card holds the preview and the buttons.
    softPanel(p, QRectF(28, 76, 278, 302), 18, QColor(255, 255, 255, 200), QColor(255, 196, 150));
    p.setPen(QPen(QColor(230, 170, 120), 2));
    p.setBrush(QColor(250, 246, 238));
    p.drawRoundedRect(kPreview.adjusted(-4, -4, 4, 4), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 214, 160));
    p.drawRoundedRect(kButtons.adjusted(-8, -8, 8, 8), 10, 10);

    // The heading, with a gear beside it.
    props::gear(p, QPointF(62, 44), 20, QColor(120, 170, 236), 12);
    LetterStyle heading;
    heading.font = font(faces().sans, 40);
    QLinearGradient g(0, 20, 0, 64);
    g.setColorAt(0, QColor(255, 150, 80));
    g.setColorAt(1, QColor(232, 90, 60));
    heading.fill = g;
    heading.outline = Qt::white;
    heading.outlineWidth = 7;
    heading.shadow = QColor(0, 0, 0, 60);
    heading.shadowOffset = QPointF(2, 3);
    letter(p, QString::fromUtf8("设置"), QPointF(92, 60), heading);

    LetterStyle hint;
    hint.font = font(faces().sans, 13, QFont::Medium);
    hint.fill = QColor(150, 90, 50);
    hint.outlineWidth = 0;
    hint.shadow = Qt::transparent;
    letter(p, QString::fromUtf8("选择一张照片放进相框"), QPointF(190, 60), hint);
    return img;
}

QImage renderSettingsFace(Face face) {
    struct Look {
        QColor top, bottom, border;
        bool lit;
        bool inactive;
    };
    // Normal faces stay light so that the blue caption reads on every one of them; the hot face is
    // dark so that its light caption does.
    Look look{};
    switch (face) {
        case Face::Load:
            look = {QColor(255, 255, 255), QColor(218, 222, 230), QColor(140, 146, 158), false, false};
            break;
        case Face::Confirm:
            look = {QColor(255, 250, 236), QColor(236, 216, 176), QColor(170, 130, 80), false, false};
            break;
        case Face::ConfirmDisabled:
            look = {QColor(252, 206, 156), QColor(248, 190, 130), QColor(214, 150, 96), false, true};
            break;
        case Face::Default:
            look = {QColor(248, 252, 255), QColor(208, 232, 252), QColor(110, 164, 214), false, false};
            break;
        case Face::Exit:
            look = {QColor(252, 236, 228), QColor(230, 196, 182), QColor(150, 62, 48), false, false};
            break;
        case Face::Hot:
            look = {QColor(70, 80, 104), QColor(28, 32, 46), QColor(16, 18, 26), true, false};
            break;
    }
    QImage img = canvas(115, 27);
    QPainter p(&img);
    prepare(p);
    const QRectF r(0, 0, 115, 27);
    p.fillRect(r, look.border);
    QLinearGradient g(0, 1, 0, 26);
    g.setColorAt(0, look.top);
    g.setColorAt(1, look.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 3, 3);
    if (look.inactive) {
        // A flat face with faint diagonal stripes: it looks asleep rather than pressable.
        p.setPen(QPen(QColor(255, 255, 255, 60), 3));
        for (int x = -30; x < 130; x += 10) p.drawLine(QPointF(x, 27), QPointF(x + 27, 0));
    } else {
        // Gloss on the upper half.
        QLinearGradient shine(0, 1, 0, 13);
        shine.setColorAt(0, QColor(255, 255, 255, look.lit ? 70 : 150));
        shine.setColorAt(1, QColor(255, 255, 255, look.lit ? 10 : 30));
        p.setBrush(shine);
        p.drawRoundedRect(QRectF(2, 2, 111, 11), 3, 3);
    }
    if (look.lit) {
        // A warm glow line along the bottom edge and a lit rim.
        QRadialGradient glow(QPointF(57.5, 30), 60);
        glow.setColorAt(0, QColor(255, 190, 80, 150));
        glow.setColorAt(1, QColor(255, 190, 80, 0));
        p.setBrush(glow);
        p.drawRect(r);
        p.setPen(QPen(QColor(255, 200, 100, 200), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    }
    return img;
}

}  // namespace scenes
