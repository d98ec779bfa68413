// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

#include <kit/pictures.h>

namespace ylzhs {

namespace {

bool inSky(const QString& name) {
    static const QStringList sky = {QStringLiteral("sun"),
                                    QStringLiteral("sun-with-face"),
                                    QStringLiteral("cloud"),
                                    QStringLiteral("cloud-with-rain"),
                                    QStringLiteral("cloud-with-snow"),
                                    QStringLiteral("cloud-with-lightning"),
                                    QStringLiteral("sun-behind-rain-cloud"),
                                    QStringLiteral("crescent-moon"),
                                    QStringLiteral("full-moon"),
                                    QStringLiteral("new-moon"),
                                    QStringLiteral("first-quarter-moon"),
                                    QStringLiteral("rainbow"),
                                    QStringLiteral("star"),
                                    QStringLiteral("snowflake"),
                                    QStringLiteral("droplet"),
                                    QStringLiteral("high-voltage"),
                                    QStringLiteral("rocket"),
                                    QStringLiteral("wind-face"),
                                    QStringLiteral("bird"),
                                    QStringLiteral("black-bird"),
                                    QStringLiteral("butterfly"),
                                    QStringLiteral("honeybee"),
                                    QStringLiteral("dragon"),
                                    QStringLiteral("musical-notes"),
                                    QStringLiteral("leaf-fluttering-in-wind"),
                                    QStringLiteral("mosquito"),
                                    QStringLiteral("zzz"),
                                    QStringLiteral("globe-showing-asia-australia"),
                                    QStringLiteral("globe-showing-americas")};
    return sky.contains(name);
}

void sky(QPainter& p, const QRectF& r, QColor top, QColor bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void hills(QPainter& p, const QRectF& r, qreal level, QColor back, QColor front) {
    QPainterPath far;
    far.moveTo(r.left(), r.bottom());
    far.lineTo(r.left(), r.top() + r.height() * (level - 0.08));
    far.cubicTo(r.left() + r.width() * 0.25, r.top() + r.height() * (level - 0.22),
                r.left() + r.width() * 0.45, r.top() + r.height() * (level - 0.02),
                r.left() + r.width() * 0.7, r.top() + r.height() * (level - 0.14));
    far.cubicTo(r.left() + r.width() * 0.85, r.top() + r.height() * (level - 0.2), r.right(),
                r.top() + r.height() * (level - 0.1), r.right(), r.top() + r.height() * (level - 0.1));
    far.lineTo(r.right(), r.bottom());
    p.setBrush(back);
    p.drawPath(far);
    QPainterPath near;
    near.moveTo(r.left(), r.bottom());
    near.lineTo(r.left(), r.top() + r.height() * level);
    near.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * (level - 0.06),
                 r.left() + r.width() * 0.6, r.top() + r.height() * (level + 0.04), r.right(),
                 r.top() + r.height() * (level - 0.03));
    near.lineTo(r.right(), r.bottom());
    p.setBrush(front);
    p.drawPath(near);
}

void tree(QPainter& p, QPointF foot, qreal h, QColor leaves) {
    p.setBrush(QColor(0x8D, 0x5A, 0x3B));
    p.drawRoundedRect(QRectF(foot.x() - h * 0.06, foot.y() - h * 0.45, h * 0.12, h * 0.45), 3, 3);
    p.setBrush(leaves);
    p.drawEllipse(QPointF(foot.x(), foot.y() - h * 0.62), h * 0.28, h * 0.3);
    p.drawEllipse(QPointF(foot.x() - h * 0.18, foot.y() - h * 0.5), h * 0.2, h * 0.18);
    p.drawEllipse(QPointF(foot.x() + h * 0.18, foot.y() - h * 0.5), h * 0.2, h * 0.18);
}

void waves(QPainter& p, const QRectF& r, qreal top, QColor water, QColor crest) {
    const QRectF sea(r.left(), top, r.width(), r.bottom() - top);
    QLinearGradient g(sea.topLeft(), sea.bottomLeft());
    g.setColorAt(0, water.lighter(115));
    g.setColorAt(1, water.darker(115));
    p.fillRect(sea, g);
    p.setPen(QPen(crest, 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    const qreal step = r.width() / 9;
    for (int row = 0; row < 3; ++row) {
        const qreal y = top + sea.height() * (0.2 + row * 0.28);
        for (int i = 0; i < 9; ++i) {
            const qreal x = r.left() + i * step + (row % 2) * step / 2;
            QPainterPath w;
            w.moveTo(x, y);
            w.quadTo(x + step * 0.15, y - 6, x + step * 0.3, y);
            p.drawPath(w);
        }
    }
    p.setPen(Qt::NoPen);
}

}  // namespace

QStringList sceneBackgrounds() {
    return {QStringLiteral("meadow"), QStringLiteral("field"),  QStringLiteral("garden"),
            QStringLiteral("forest"), QStringLiteral("river"),  QStringLiteral("sea"),
            QStringLiteral("night"),  QStringLiteral("rain"),   QStringLiteral("snow"),
            QStringLiteral("room"),   QStringLiteral("palace"), QStringLiteral("mountain"),
            QStringLiteral("desert")};
}

std::vector<QRectF> scenePlaces(const QRectF& r, const QStringList& pictures) {
    std::vector<QRectF> places;
    const int n = static_cast<int>(pictures.size());
    if (n == 0) return places;
    const qreal size = r.height() * (n == 1 ? 0.56 : n == 2 ? 0.5 : 0.44);
    int skyCount = 0;
    for (const auto& name : pictures) skyCount += inSky(name);
    for (int i = 0; i < n; ++i) {
        // Spread evenly across the width; sky things ride high, the others stand on the ground.
        const qreal cx = r.left() + r.width() * (i + 1) / (n + 1);
        const bool high = inSky(pictures[i]) && skyCount < n;
        const qreal s = high ? size * 0.85 : size;
        const qreal cy = high ? r.top() + r.height() * 0.3 : r.top() + r.height() * (0.62 + 0.04 * (i % 2));
        places.emplace_back(cx - s / 2, cy - s / 2, s, s);
    }
    return places;
}

void paintScene(QPainter& p, const QRectF& r, const QString& bg, const QStringList& pictures) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipRect(r);
    p.setPen(Qt::NoPen);
    const QColor grass(0x8B, 0xC3, 0x4A), grassBack(0xAE, 0xD5, 0x81);
    if (bg == QLatin1String("night")) {
        sky(p, r, QColor(0x1A, 0x23, 0x7E), QColor(0x5C, 0x6B, 0xC0));
        p.setBrush(QColor(255, 255, 255, 200));
        for (int i = 0; i < 24; ++i) {
            const qreal x = r.left() + std::fmod(i * 137.5, r.width());
            const qreal y = r.top() + std::fmod(i * 53.3, r.height() * 0.55);
            p.drawEllipse(QPointF(x, y), 1.6 + (i % 3) * 0.6, 1.6 + (i % 3) * 0.6);
        }
        hills(p, r, 0.82, QColor(0x2E, 0x4A, 0x3A), QColor(0x3B, 0x5E, 0x3F));
    } else if (bg == QLatin1String("rain")) {
        sky(p, r, QColor(0x90, 0xA4, 0xAE), QColor(0xCF, 0xD8, 0xDC));
        p.setPen(QPen(QColor(0x4F, 0x8F, 0xC0, 170), 2, Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 40; ++i) {
            const qreal x = r.left() + std::fmod(i * 97.3, r.width());
            const qreal y = r.top() + std::fmod(i * 41.7, r.height() * 0.75);
            p.drawLine(QPointF(x, y), QPointF(x - 5, y + 14));
        }
        p.setPen(Qt::NoPen);
        hills(p, r, 0.82, QColor(0x7C, 0xA9, 0x6B), QColor(0x68, 0x9F, 0x38));
    } else if (bg == QLatin1String("snow")) {
        sky(p, r, QColor(0xB3, 0xE5, 0xFC), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.8, QColor(0xE3, 0xEE, 0xF4), Qt::white);
        p.setBrush(Qt::white);
        for (int i = 0; i < 26; ++i)
            p.drawEllipse(QPointF(r.left() + std::fmod(i * 113.1, r.width()),
                                  r.top() + std::fmod(i * 37.9, r.height() * 0.7)),
                          3, 3);
    } else if (bg == QLatin1String("sea")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        waves(p, r, r.top() + r.height() * 0.55, QColor(0x29, 0x9B, 0xE0), QColor(255, 255, 255, 190));
        p.setBrush(QColor(0xFF, 0xE0, 0xA0));
        QPainterPath beach;
        beach.moveTo(r.left(), r.bottom());
        beach.lineTo(r.left(), r.top() + r.height() * 0.86);
        beach.quadTo(r.left() + r.width() * 0.5, r.top() + r.height() * 0.8, r.right(),
                     r.top() + r.height() * 0.9);
        beach.lineTo(r.right(), r.bottom());
        p.drawPath(beach);
    } else if (bg == QLatin1String("river")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.6, grassBack, grass);
        QPainterPath river;
        river.moveTo(r.left(), r.top() + r.height() * 0.7);
        river.cubicTo(r.left() + r.width() * 0.3, r.top() + r.height() * 0.62, r.left() + r.width() * 0.6,
                      r.top() + r.height() * 0.82, r.right(), r.top() + r.height() * 0.7);
        river.lineTo(r.right(), r.top() + r.height() * 0.92);
        river.cubicTo(r.left() + r.width() * 0.6, r.top() + r.height() * 1.0, r.left() + r.width() * 0.3,
                      r.top() + r.height() * 0.84, r.left(), r.top() + r.height() * 0.95);
        river.closeSubpath();
        p.setBrush(QColor(0x4F, 0xC3, 0xF7));
        p.drawPath(river);
    } else if (bg == QLatin1String("room")) {
        sky(p, r, QColor(0xFF, 0xEC, 0xB3), QColor(0xFF, 0xE0, 0x82));
        p.setBrush(QColor(0xBC, 0x8A, 0x5F));
        p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.78, r.width(), r.height() * 0.22));
        p.setBrush(QColor(0xA1, 0x74, 0x4F));
        for (int i = 0; i < 8; ++i)
            p.drawRect(
                QRectF(r.left() + i * r.width() / 8, r.top() + r.height() * 0.78, 2, r.height() * 0.22));
        // A window with a blue sky.
        const QRectF win(r.left() + r.width() * 0.72, r.top() + r.height() * 0.1, r.width() * 0.16,
                         r.height() * 0.36);
        p.setBrush(QColor(0x8D, 0x6E, 0x63));
        p.drawRoundedRect(win.adjusted(-6, -6, 6, 6), 6, 6);
        p.setBrush(QColor(0xB3, 0xE5, 0xFC));
        p.drawRect(win);
        p.setBrush(QColor(0x8D, 0x6E, 0x63));
        p.drawRect(QRectF(win.center().x() - 2, win.top(), 4, win.height()));
        p.drawRect(QRectF(win.left(), win.center().y() - 2, win.width(), 4));
    } else if (bg == QLatin1String("palace")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        const QRectF wall(r.left(), r.top() + r.height() * 0.32, r.width(), r.height() * 0.5);
        p.setBrush(QColor(0xC6, 0x28, 0x28));
        p.drawRect(wall);
        p.setBrush(QColor(0xFF, 0xC1, 0x07));
        QPainterPath roof;
        roof.moveTo(r.left(), wall.top());
        roof.lineTo(r.left() + r.width() * 0.05, r.top() + r.height() * 0.18);
        roof.lineTo(r.right() - r.width() * 0.05, r.top() + r.height() * 0.18);
        roof.lineTo(r.right(), wall.top());
        roof.closeSubpath();
        p.drawPath(roof);
        p.setBrush(QColor(0xE0, 0xC0, 0x90));
        p.drawRect(QRectF(r.left(), wall.bottom(), r.width(), r.bottom() - wall.bottom()));
    } else if (bg == QLatin1String("mountain")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        p.setBrush(QColor(0x90, 0xA4, 0xAE));
        QPainterPath m;
        m.moveTo(r.left(), r.top() + r.height() * 0.8);
        m.lineTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.15);
        m.lineTo(r.left() + r.width() * 0.42, r.top() + r.height() * 0.62);
        m.lineTo(r.left() + r.width() * 0.62, r.top() + r.height() * 0.08);
        m.lineTo(r.left() + r.width() * 0.88, r.top() + r.height() * 0.7);
        m.lineTo(r.right(), r.top() + r.height() * 0.45);
        m.lineTo(r.right(), r.bottom());
        m.lineTo(r.left(), r.bottom());
        p.drawPath(m);
        hills(p, r, 0.82, QColor(0x9C, 0xCC, 0x65), QColor(0x7C, 0xB3, 0x42));
    } else if (bg == QLatin1String("desert")) {
        sky(p, r, QColor(0xFF, 0xCC, 0x80), QColor(0xFF, 0xF3, 0xE0));
        hills(p, r, 0.76, QColor(0xFF, 0xD5, 0x4F), QColor(0xFF, 0xB7, 0x4D));
    } else if (bg == QLatin1String("field")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.6, grassBack, QColor(0xA1, 0x88, 0x7F));
        p.setPen(QPen(QColor(0x79, 0x55, 0x48), 2));
        for (int i = 0; i < 5; ++i) {
            const qreal y = r.top() + r.height() * (0.7 + i * 0.07);
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y + 4));
        }
        p.setPen(Qt::NoPen);
    } else if (bg == QLatin1String("forest")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.72, grassBack, grass);
        for (int i = 0; i < 7; ++i)
            tree(p,
                 QPointF(r.left() + r.width() * (0.05 + i * 0.15),
                         r.top() + r.height() * (0.7 + (i % 2) * 0.03)),
                 r.height() * (0.5 + (i % 3) * 0.08),
                 i % 2 ? QColor(0x43, 0xA0, 0x47) : QColor(0x66, 0xBB, 0x6A));
    } else if (bg == QLatin1String("garden")) {
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.72, grassBack, grass);
        const QColor petals[] = {QColor(0xF0, 0x62, 0x92), QColor(0xFF, 0xCA, 0x28),
                                 QColor(0xAB, 0x47, 0xBC)};
        for (int i = 0; i < 14; ++i) {
            const QPointF c(r.left() + std::fmod(i * 71.3, r.width()),
                            r.top() + r.height() * (0.8 + (i % 4) * 0.045));
            p.setBrush(petals[i % 3]);
            for (int k = 0; k < 5; ++k)
                p.drawEllipse(c + QPointF(5 * qCos(k * 1.2566), 5 * qSin(k * 1.2566)), 3.5, 3.5);
            p.setBrush(QColor(0xFF, 0xF5, 0x9D));
            p.drawEllipse(c, 2.5, 2.5);
        }
    } else {  // meadow
        sky(p, r, QColor(0x81, 0xD4, 0xFA), QColor(0xE1, 0xF5, 0xFE));
        hills(p, r, 0.72, grassBack, grass);
    }
    const auto places = scenePlaces(r, pictures);
    for (int i = 0; i < pictures.size(); ++i) {
        const QRectF& place = places[i];
        const QPixmap pm = kit::picture(pictures[i], qRound(place.width()), p.device()->devicePixelRatioF());
        p.drawPixmap(place.topLeft(), pm);
    }
    p.restore();
}

}  // namespace ylzhs
