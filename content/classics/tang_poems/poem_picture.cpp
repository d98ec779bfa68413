// SPDX-License-Identifier: GPL-3.0-or-later
#include "poem_picture.h"

#include <kit/pictures.h>
#include <kit/style.h>
#include <QPainter>
#include <QPainterPath>

namespace jdsds {

namespace {

// One roof with upturned eaves over [left, right], its lower edge at `eave`, `height` high.
void drawRoof(QPainter& p, qreal left, qreal right, qreal eave, qreal height) {
    const qreal w = right - left, lift = height * 0.45;
    QPainterPath roof;
    roof.moveTo(left - w * 0.08, eave - lift);  // the upturned tip
    roof.quadTo(left + w * 0.12, eave, left + w * 0.25, eave);
    roof.lineTo(right - w * 0.25, eave);
    roof.quadTo(right - w * 0.12, eave, right + w * 0.08, eave - lift);
    roof.quadTo(right - w * 0.18, eave - height * 0.55, right - w * 0.3, eave - height);
    roof.lineTo(left + w * 0.3, eave - height);
    roof.quadTo(left + w * 0.18, eave - height * 0.55, left - w * 0.08, eave - lift);
    p.setPen(QPen(QColor(0x2E, 0x3B, 0x3A), std::max<qreal>(1, w * 0.015)));
    p.setBrush(QColor(0x3F, 0x6E, 0x5E));  // glazed green tiles
    p.drawPath(roof);
}

// A storey: red pillars and walls under a roof, a band of windows.
void drawStorey(QPainter& p, qreal left, qreal right, qreal bottom, qreal height, qreal roofHeight) {
    const qreal w = right - left;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC6, 0x3A, 0x2C));
    p.drawRect(QRectF(left, bottom - height, w, height));
    p.setBrush(QColor(0xF2, 0xC9, 0x4C));  // windows
    const int windows = 3;
    for (int i = 0; i < windows; ++i) {
        const qreal ww = w / (2 * windows + 1);
        p.drawRect(QRectF(left + ww * (2 * i + 1), bottom - height * 0.75, ww, height * 0.45));
    }
    drawRoof(p, left, right, bottom - height, roofHeight);
}

// Our own pictures of Chinese buildings, inside `box`.
void drawOurs(QPainter& p, const QString& name, const QRectF& box) {
    p.save();
    const qreal w = box.width(), h = box.height(), cx = box.center().x();
    const qreal base = box.bottom() - h * 0.04;
    // The stone terrace the building stands on.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xB8, 0xB2, 0xA6));
    p.drawRect(QRectF(cx - w * 0.42, base - h * 0.07, w * 0.84, h * 0.07));
    if (name == QLatin1String("ours:tower")) {
        // Three storeys, each a little narrower, the top crowned with a gilded finial.
        qreal bottom = base - h * 0.07, half = w * 0.3;
        const qreal storey = h * 0.17, roof = h * 0.1;
        for (int i = 0; i < 3; ++i) {
            drawStorey(p, cx - half, cx + half, bottom, storey, roof);
            bottom -= storey + roof * 0.85;
            half *= 0.8;
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE0, 0xA8, 0x2E));
        p.drawEllipse(QPointF(cx, bottom + roof * 0.3), w * 0.035, w * 0.035);
        p.drawRect(QRectF(cx - w * 0.01, bottom + roof * 0.3, w * 0.02, roof * 0.6));
    } else {
        // A hall behind a low ochre wall, one wide roof, a round door in the wall.
        const qreal bottom = base - h * 0.07;
        drawStorey(p, cx - w * 0.3, cx + w * 0.3, bottom - h * 0.02, h * 0.26, h * 0.2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xE3, 0xA4, 0x4A));
        p.drawRect(QRectF(cx - w * 0.44, bottom - h * 0.16, w * 0.88, h * 0.16));
        p.setBrush(QColor(0x6B, 0x3E, 0x2A));
        p.drawEllipse(QRectF(cx - w * 0.07, bottom - h * 0.14, w * 0.14, h * 0.14));
        p.setPen(QPen(QColor(0x8A, 0x5A, 0x2A), std::max<qreal>(1, w * 0.02)));
        p.drawLine(QPointF(cx - w * 0.46, bottom - h * 0.16), QPointF(cx + w * 0.46, bottom - h * 0.16));
    }
    p.restore();
}

}  // namespace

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
        if (ourDrawings().contains(s.name)) {
            drawOurs(p, s.name, QRectF(s.x * k - size / 2.0, s.y * k - size / 2.0, size, size));
            continue;
        }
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
