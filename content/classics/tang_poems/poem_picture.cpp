// SPDX-License-Identifier: GPL-3.0-or-later
#include "poem_picture.h"

#include <kit/pictures.h>
#include <kit/style.h>
#include <QPainter>
#include <QPainterPath>

namespace jdsds {

PoemPicture::PoemPicture(const Poem& poem, QWidget* parent)
    : QWidget(parent), m_sky(poem.sky), m_scene(poem.scene) {}

void PoemPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r = rect();
    QPainterPath frame;
    frame.addRoundedRect(r.adjusted(2, 2, -2, -2), 22, 22);
    p.setClipPath(frame);

    struct Sky {
        const char* name;
        QColor top, bottom;
    };
    static const Sky skies[] = {
        {"day", QColor(0x8E, 0xD3, 0xF5), QColor(0xE8, 0xF7, 0xE0)},
        {"dusk", QColor(0xFF, 0xB0, 0x6A), QColor(0xFF, 0xE8, 0xC2)},
        {"night", QColor(0x1F, 0x2A, 0x5A), QColor(0x3E, 0x4E, 0x8C)},
        {"snow", QColor(0xB8, 0xC8, 0xD8), QColor(0xF4, 0xF8, 0xFB)},
        {"rain", QColor(0x9A, 0xAB, 0xB8), QColor(0xD8, 0xE4, 0xE0)},
    };
    const Sky* sky = &skies[0];
    for (const Sky& s : skies)
        if (m_sky == QLatin1String(s.name)) sky = &s;
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, sky->top);
    g.setColorAt(1, sky->bottom);
    p.fillRect(r, g);

    // A few fixed specks for stars, snowflakes or rain: the same picture every time it is drawn.
    const qreal k = r.width() / 300.0;
    static const QPointF specks[] = {{30, 40},   {70, 120},  {120, 30}, {160, 90},  {200, 140},
                                     {250, 30},  {280, 100}, {40, 180}, {110, 160}, {180, 40},
                                     {230, 190}, {270, 160}, {20, 260}, {150, 200}, {260, 250}};
    if (m_sky == "night" || m_sky == "snow") {
        p.setPen(Qt::NoPen);
        p.setBrush(m_sky == "night" ? QColor(0xFF, 0xF6, 0xC8) : QColor(0xFF, 0xFF, 0xFF));
        for (const QPointF& s : specks) p.drawEllipse(s * k, 2.2 * k, 2.2 * k);
    } else if (m_sky == "rain") {
        p.setPen(QPen(QColor(0x5A, 0x7C, 0xA0, 150), 2 * k, Qt::SolidLine, Qt::RoundCap));
        for (const QPointF& s : specks) p.drawLine(s * k, (s + QPointF(-5, 14)) * k);
    }
    for (const ScenePicture& s : m_scene) {
        const int size = int(s.size * k);
        const QPixmap pic = kit::picture(s.name, size);
        if (pic.isNull()) continue;
        p.drawPixmap(QPointF(s.x * k - size / 2.0, s.y * k - size / 2.0), pic);
    }
    p.setClipping(false);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF), 4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(frame);
}

}  // namespace jdsds
