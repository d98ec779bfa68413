// SPDX-License-Identifier: GPL-3.0-or-later
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <random>

#include "scenes/kit.h"
#include "scenes/subjects.h"

// One backdrop per subject: sky or wall, ground, light. The illustrations go on top in motifs_*.cpp.
namespace scenes {

namespace {

void grassTufts(QPainter& p, double y0, double y1, unsigned seed, const QColor& colour) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> xs(0, 900), ys(y0, y1);
    p.save();
    p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 70; ++i) {
        double x = xs(rng);
        double y = ys(rng);
        p.drawLine(QPointF(x, y), QPointF(x - 3, y - 8));
        p.drawLine(QPointF(x + 3, y), QPointF(x + 4, y - 9));
    }
    p.restore();
}

void meadowGround(QPainter& p, double crest, const QColor& back, const QColor& front, unsigned seed) {
    hill(p, -120, 520, crest, 675, back);
    hill(p, 380, 1040, crest + 12, 675, back.darker(104));
    hill(p, -60, 980, crest + 58, 675, front);
    grassTufts(p, crest + 75, 670, seed, front.darker(125));
}

}  // namespace

void backdropMeadow(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(92, 182, 246), QColor(206, 238, 255));
    smilingSun(p, QPointF(700, 78), 44);
    cloud(p, QRectF(30, 40, 140, 70));
    cloud(p, QRectF(520, 130, 110, 52));
    cloud(p, QRectF(790, 40, 100, 50));
    meadowGround(p, 520, QColor(150, 214, 96), QColor(104, 190, 76), 11);
}

void backdropStudy(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(255, 222, 226), QColor(255, 246, 236));
    // Faint squared paper on the wall, the grid children write their first characters in.
    p.save();
    p.setPen(QPen(QColor(236, 150, 160, 50), 1));
    for (int x = 0; x < 900; x += 36) p.drawLine(x, 0, x, 560);
    for (int y = 0; y < 560; y += 36) p.drawLine(0, y, 900, y);
    p.restore();
    cloud(p, QRectF(620, 30, 120, 60), QColor(255, 255, 255, 210));
    // A wooden desk along the bottom.
    QLinearGradient desk(0, 560, 0, 675);
    desk.setColorAt(0, QColor(214, 150, 92));
    desk.setColorAt(1, QColor(168, 104, 58));
    p.fillRect(QRectF(0, 560, 900, 115), desk);
    p.fillRect(QRectF(0, 556, 900, 8), QColor(236, 184, 128));
    p.save();
    p.setPen(QPen(QColor(150, 92, 50, 90), 2));
    for (int i = 0; i < 6; ++i) {
        QPainterPath grain;
        double y = 585 + i * 16;
        grain.moveTo(0, y);
        grain.cubicTo(250, y - 6, 520, y + 8, 900, y - 2);
        p.drawPath(grain);
    }
    p.restore();
}

void backdropSky(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(76, 160, 240), QColor(200, 232, 255));
    p.save();
    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    for (int x = 0; x < 900; x += 30) p.drawLine(x, 0, x, 540);
    for (int y = 0; y < 540; y += 30) p.drawLine(0, y, 900, y);
    p.restore();
    smilingSun(p, QPointF(80, 78), 40);
    cloud(p, QRectF(560, 30, 130, 64));
    cloud(p, QRectF(740, 90, 90, 44));
    meadowGround(p, 540, QColor(132, 206, 110), QColor(86, 178, 90), 23);
}

void backdropPlayground(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(170, 140, 240), QColor(236, 226, 255));
    rainbow(p, QPointF(720, 200), 170, 11, 120);
    cloud(p, QRectF(600, 150, 110, 56));
    cloud(p, QRectF(770, 120, 110, 56));
    cloud(p, QRectF(20, 30, 120, 60));
    meadowGround(p, 536, QColor(160, 216, 110), QColor(112, 192, 86), 37);
    // A sandy path winding to the front.
    QPainterPath path;
    path.moveTo(440, 600);
    path.cubicTo(420, 630, 520, 650, 480, 675);
    path.lineTo(640, 675);
    path.cubicTo(650, 640, 520, 625, 520, 600);
    path.closeSubpath();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 214, 150));
    p.drawPath(path);
    p.restore();
}

void backdropGarden(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(110, 210, 196), QColor(220, 250, 236));
    cloud(p, QRectF(40, 50, 120, 58));
    cloud(p, QRectF(600, 20, 120, 58));
    meadowGround(p, 530, QColor(146, 216, 120), QColor(80, 180, 110), 41);
}

void backdropInkHills(QPainter& p, const Subject&) {
    // Rice paper, then ink-wash mountains in three fading layers.
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(252, 244, 222), QColor(244, 230, 196));
    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient moon(QPointF(680, 88), 60);
    moon.setColorAt(0, QColor(255, 250, 220));
    moon.setColorAt(0.7, QColor(255, 236, 170));
    moon.setColorAt(1, QColor(255, 236, 170, 0));
    p.setBrush(moon);
    p.drawEllipse(QPointF(680, 88), 60, 60);
    p.setBrush(QColor(255, 242, 190));
    p.drawEllipse(QPointF(680, 88), 38, 38);
    const QColor inks[3] = {QColor(150, 170, 170, 90), QColor(100, 130, 130, 120), QColor(70, 100, 96, 160)};
    const double bases[3] = {470, 540, 600};
    for (int layer = 0; layer < 3; ++layer) {
        QPainterPath ridge;
        ridge.moveTo(0, 675);
        const double base = bases[layer];
        ridge.lineTo(0, base);
        for (int i = 0; i <= 12; ++i) {
            double x = i * 75.0;
            double peak = base - 40 - 50 * std::abs(std::sin(i * 1.3 + layer * 2.1));
            ridge.quadTo(x - 37, peak, x, base - 10 * std::cos(i + layer));
        }
        ridge.lineTo(900, 675);
        ridge.closeSubpath();
        QLinearGradient g(0, base - 100, 0, 675);
        g.setColorAt(0, inks[layer]);
        QColor fade = inks[layer];
        fade.setAlpha(inks[layer].alpha() / 3);
        g.setColorAt(1, fade);
        p.setBrush(g);
        p.drawPath(ridge);
    }
    p.restore();
}

void backdropParty(QPainter& p, const Subject&) {
    verticalGradient(p, QRectF(0, 0, 900, 675), QColor(255, 170, 214), QColor(255, 236, 204));
    // Sunburst rays from behind the title.
    p.save();
    p.translate(355, 110);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 24; ++i) {
        p.setBrush(i % 2 ? QColor(255, 255, 255, 40) : QColor(255, 255, 255, 0));
        QPainterPath ray;
        ray.moveTo(0, 0);
        double a0 = qDegreesToRadians(i * 15.0), a1 = qDegreesToRadians(i * 15.0 + 15.0);
        ray.lineTo(std::cos(a0) * 1100, std::sin(a0) * 1100);
        ray.lineTo(std::cos(a1) * 1100, std::sin(a1) * 1100);
        ray.closeSubpath();
        p.drawPath(ray);
    }
    p.restore();
    // A stage floor along the bottom.
    QLinearGradient floor(0, 560, 0, 675);
    floor.setColorAt(0, QColor(250, 196, 120));
    floor.setColorAt(1, QColor(222, 150, 86));
    p.fillRect(QRectF(0, 560, 900, 115), floor);
    p.fillRect(QRectF(0, 556, 900, 7), QColor(255, 226, 170));
}

}  // namespace scenes
