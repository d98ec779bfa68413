// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/items.h"

#include "common/lettering.h"
#include "common/palette.h"

using namespace gen;

namespace menu {

QImage drawItem(const ItemArt& art, Lit lit) {
    QImage image = canvas(art.width, art.height);
    QPainter p;
    beginPainting(p, image);
    const bool big = art.height >= 70;
    const double margin = big ? 5 : 4;
    QRectF body(margin, margin, art.width - 2 * margin, art.height - 2 * margin - (big ? 1 : 0));
    BadgeStyle style;
    style.base = art.colour;
    style.lit = lit;
    style.rimWidth = big ? 3.0 : 2.2;
    style.shadowBlur = big ? 3 : 2;
    style.shadowOffset = QPointF(0, big ? 2 : 1.5);
    drawBadge(p, pill(body), style);

    // The motif sits on a white-rimmed disc that hugs the left end of the pill.
    const double discR = body.height() / 2 - (big ? 4 : 3);
    const QPointF discC(body.left() + body.height() / 2, body.center().y());
    QColor disc = lit == Lit::Yes ? shade(art.discColour, 0.15) : art.discColour;
    drawSoftShadow(
        p,
        [&] {
            QPainterPath path;
            path.addEllipse(discC, discR, discR);
            return path;
        }(),
        QPointF(0, 1), 2, QColor(0, 0, 0, 80));
    drawDisc(p, discC, discR, disc);
    art.motif(p, discC, discR * 0.95);

    // The title fills the rest of the pill, white with a dark outline in the item's colour.
    const double textLeft = discC.x() + discR + (big ? 7 : 5);
    const double textRight = body.right() - body.height() * (big ? 0.28 : 0.3);
    const double textH = body.height() * (big ? 0.5 : 0.52);
    QRectF textBox(textLeft, body.center().y() - textH / 2 - 1, textRight - textLeft, textH);
    LetteringStyle letters;
    letters.fill = QColor(255, 255, 255);
    letters.fillBottom = lit == Lit::Yes ? QColor(255, 244, 170) : QColor(255, 246, 224);
    letters.outline = shade(art.colour, -0.55);
    letters.outlineWidth = big ? 2.6 : 1.8;
    letters.shadowBlur = big ? 2 : 1;
    letters.shadowOffset = QPointF(0, big ? 1.5 : 1);
    letters.shadow = QColor(0, 0, 0, 110);
    letter(p, QString::fromUtf8(art.title), cjkFont(Face::Sans, 48, QFont::Black), textBox, letters);

    if (lit == Lit::Yes) {
        const double s = big ? 1.0 : 0.62;
        drawSparkle(p, QPointF(art.width - margin - 18 * s, margin + 6 * s), 7 * s, QColor(255, 236, 120));
        drawSparkle(p, QPointF(art.width - margin - 7 * s, margin + 15 * s), 4 * s, QColor(255, 255, 255));
        drawSparkle(p, QPointF(discC.x() + discR * 0.9, body.bottom() - 4 * s), 5 * s, QColor(255, 250, 200));
    }
    // The item is clicked while it shows its hot picture, and a click on a corner must miss it:
    // trim the glow and shadow to a pill of the whole picture so the corners stay fully clear.
    QPainterPath outside;
    outside.addRect(QRectF(-1, -1, art.width + 2, art.height + 2));
    outside = outside.subtracted(pill(QRectF(1, 1, art.width - 2, art.height - 2)));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(outside);
    p.end();
    return image;
}

QImage drawSoundToggle(Switch state) {
    QImage image = canvas(70, 30);
    QPainter p;
    beginPainting(p, image);
    const bool on = state == Switch::On;
    QRectF track(2, 2, 66, 25);
    const QColor onColour(70, 196, 80), offColour(226, 78, 70);
    drawSoftShadow(p, pill(track), QPointF(0, 1), 2, QColor(0, 0, 0, 110));

    // The track: the lit half in its colour, the other half grey.
    QPainterPath trackPath = pill(track);
    QLinearGradient g(track.topLeft(), track.bottomLeft());
    QColor lit = on ? onColour : offColour;
    g.setColorAt(0, shade(lit, -0.25));
    g.setColorAt(0.5, lit);
    g.setColorAt(1, shade(lit, 0.25));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(trackPath);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(shade(lit, -0.5), 1.3));
    p.drawPath(trackPath);

    // The word on the lit side, the knob on the other.
    QRectF wordBox = on ? QRectF(8, 8.5, 26, 12) : QRectF(34, 8.5, 28, 12);
    LetteringStyle letters;
    letters.fill = Qt::white;
    letters.outline = shade(lit, -0.55);
    letters.outlineWidth = 1.4;
    letters.shadowBlur = 1;
    letters.shadowOffset = QPointF(0, 1);
    letter(p, on ? QStringLiteral("ON") : QStringLiteral("OFF"), cjkFont(Face::Sans, 24, QFont::Black),
           wordBox, letters);

    QPointF knobC(on ? 53.5 : 16.5, 14.5);
    QPainterPath knob;
    knob.addEllipse(knobC, 11, 11);
    drawSoftShadow(p, knob, QPointF(0, 1.5), 2, QColor(0, 0, 0, 120));
    QRadialGradient k(knobC + QPointF(-3, -4), 14);
    k.setColorAt(0, Qt::white);
    k.setColorAt(0.7, QColor(236, 238, 242));
    k.setColorAt(1, QColor(180, 186, 196));
    p.setBrush(k);
    p.setPen(QPen(QColor(120, 126, 140), 1.2));
    p.drawPath(knob);
    p.end();
    return image;
}

QImage drawSpeakerLamp(Switch state) {
    QImage image = canvas(40, 40);
    QPainter p;
    beginPainting(p, image);
    const QPointF c(20, 20);
    const bool on = state == Switch::On;
    if (on) {
        QPainterPath halo;
        halo.addEllipse(c, 11, 11);
        drawGlow(p, halo, 7, QColor(255, 70, 50, 210));
    } else {
        QPainterPath shadow;
        shadow.addEllipse(c, 14, 14);
        drawSoftShadow(p, shadow, QPointF(0, 1.5), 3, QColor(0, 0, 0, 110));
    }
    // A silver bezel holds the lamp.
    QLinearGradient bezel(c - QPointF(0, 14), c + QPointF(0, 14));
    bezel.setColorAt(0, QColor(250, 250, 252));
    bezel.setColorAt(1, QColor(150, 156, 168));
    p.setPen(QPen(QColor(90, 96, 110), 1));
    p.setBrush(bezel);
    p.drawEllipse(c, 14, 14);
    QRadialGradient lamp(c + QPointF(-3, -4), 14);
    if (on) {
        lamp.setColorAt(0, QColor(255, 230, 220));
        lamp.setColorAt(0.25, QColor(255, 90, 70));
        lamp.setColorAt(0.8, QColor(226, 20, 20));
        lamp.setColorAt(1, QColor(170, 10, 10));
    } else {
        lamp.setColorAt(0, QColor(160, 90, 90));
        lamp.setColorAt(0.4, QColor(110, 30, 30));
        lamp.setColorAt(1, QColor(60, 14, 14));
    }
    p.setPen(QPen(on ? QColor(140, 10, 10) : QColor(40, 10, 10), 1));
    p.setBrush(lamp);
    p.drawEllipse(c, 10.5, 10.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, on ? 200 : 90));
    p.drawEllipse(c + QPointF(-3.5, -4.5), 3.5, 2.4);
    p.end();
    return image;
}

QImage drawButtonBar(Lit lit) {
    QImage image(120, 28, QImage::Format_RGB32);
    QPainter p;
    beginPainting(p, image);
    const bool hot = lit == Lit::Yes;
    // Light: cream with a warm edge, so dark captions read well. Hot: a deep blue for light captions.
    const QColor top = hot ? QColor(70, 110, 200) : QColor(255, 253, 240);
    const QColor mid = hot ? QColor(36, 70, 160) : QColor(255, 236, 190);
    const QColor bottom = hot ? QColor(22, 44, 110) : QColor(240, 200, 130);
    QLinearGradient g(0, 0, 0, 28);
    g.setColorAt(0, top);
    g.setColorAt(0.5, mid);
    g.setColorAt(1, bottom);
    p.fillRect(image.rect(), g);
    p.setPen(QPen(hot ? QColor(150, 180, 240) : QColor(255, 255, 255), 1));
    p.drawLine(QPointF(1, 1.5), QPointF(118, 1.5));
    p.setPen(QPen(hot ? QColor(12, 24, 70) : QColor(196, 150, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, 119, 27));
    p.end();
    return image;
}

}  // namespace menu
