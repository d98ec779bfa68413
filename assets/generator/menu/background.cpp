// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/background.h"

#include "common/drawing.h"
#include "common/lettering.h"
#include "common/palette.h"
#include "menu/scenery.h"

#include <QtMath>

using namespace gen;

namespace menu {

namespace {

constexpr int kWidth = 900, kHeight = 675;

void drawSky(QPainter& p) {
    QLinearGradient sky(0, 0, 0, 460);
    sky.setColorAt(0, palette::skyTop);
    sky.setColorAt(0.7, palette::skyBottom);
    sky.setColorAt(1, QColor(220, 244, 255));
    p.fillRect(QRect(0, 0, kWidth, kHeight), sky);
}

void drawSun(QPainter& p, QPointF c, double r) {
    p.save();
    QRadialGradient halo(c, r * 2.6);
    halo.setColorAt(0, QColor(255, 250, 200, 200));
    halo.setColorAt(1, QColor(255, 250, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(c, r * 2.6, r * 2.6);
    // Rounded rays, alternating long and short.
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.translate(c);
        p.rotate(i * 30 + 8);
        double len = i % 2 ? r * 0.45 : r * 0.65;
        p.setBrush(QColor(255, 200, 50));
        p.setPen(QPen(QColor(246, 150, 30), 1.5));
        p.drawRoundedRect(QRectF(r * 1.15, -r * 0.11, len, r * 0.22), r * 0.11, r * 0.11);
        p.restore();
    }
    QRadialGradient disc(c + QPointF(-r * 0.3, -r * 0.35), r * 1.3);
    disc.setColorAt(0, QColor(255, 252, 200));
    disc.setColorAt(0.5, palette::sun);
    disc.setColorAt(1, QColor(252, 170, 30));
    p.setPen(QPen(palette::sunRim, 2.5));
    p.setBrush(disc);
    p.drawEllipse(c, r, r);
    // A sleepy, happy face.
    p.setPen(QPen(QColor(150, 80, 10), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(c.x() - r * 0.5, c.y() - r * 0.32, r * 0.3, r * 0.24), 0, 180 * 16);
    p.drawArc(QRectF(c.x() + r * 0.2, c.y() - r * 0.32, r * 0.3, r * 0.24), 0, 180 * 16);
    p.drawArc(QRectF(c.x() - r * 0.4, c.y() - r * 0.1, r * 0.8, r * 0.6), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 100, 130));
    p.drawEllipse(c + QPointF(-r * 0.55, r * 0.2), r * 0.16, r * 0.1);
    p.drawEllipse(c + QPointF(r * 0.55, r * 0.2), r * 0.16, r * 0.1);
    p.restore();
}

void drawCloud(QPainter& p, const QRectF& r, int bumps) {
    QPainterPath path = cloud(r, bumps);
    drawSoftShadow(p, path, QPointF(2, 4), 6, QColor(60, 120, 190, 70));
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(226, 238, 252));
    p.save();
    p.setPen(QPen(QColor(170, 200, 235), 1.5));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void drawRainbow(QPainter& p, QPointF c, double outer, double band) {
    p.save();
    for (int i = 0; i < 7; ++i) {
        double r = outer - i * band - band / 2;
        QColor colour = withAlpha(shade(palette::rainbow[i], 0.12), 225);
        p.setPen(QPen(colour, band + 0.8, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 0, 180 * 16);
    }
    p.restore();
}

QPainterPath hill(double left, double right, double baseY, double peakX, double peakY) {
    QPainterPath path;
    path.moveTo(left, kHeight + 2);
    path.lineTo(left, baseY);
    path.cubicTo(left + (peakX - left) * 0.5, baseY, peakX - (peakX - left) * 0.35, peakY, peakX, peakY);
    path.cubicTo(peakX + (right - peakX) * 0.35, peakY, right - (right - peakX) * 0.5, baseY, right, baseY);
    path.lineTo(right, kHeight + 2);
    path.closeSubpath();
    return path;
}

void fillHill(QPainter& p, const QPainterPath& path, const QColor& top, const QColor& bottom) {
    QRectF b = path.boundingRect();
    QLinearGradient g(b.topLeft(), QPointF(b.left(), b.top() + 160));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.save();
    p.setPen(QPen(shade(bottom, -0.25), 2));
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void drawHills(QPainter& p) {
    // The far hills' feet lie below the near hills' ridges, so their sides never show.
    fillHill(p, hill(380, 1040, 600, 700, 380), QColor(160, 222, 112), QColor(110, 190, 80));
    fillHill(p, hill(-140, 560, 600, 200, 360), QColor(170, 226, 120), QColor(120, 200, 90));
    fillHill(p, hill(-80, 560, 600, 240, 470), QColor(140, 214, 92), QColor(88, 180, 66));
    fillHill(p, hill(360, 1000, 610, 640, 500), QColor(128, 206, 86), QColor(80, 172, 62));
    // The meadow along the bottom, where the small buttons sit.
    QPainterPath meadow;
    meadow.moveTo(-10, kHeight + 2);
    meadow.lineTo(-10, 598);
    meadow.cubicTo(200, 585, 420, 605, 600, 594);
    meadow.cubicTo(720, 588, 820, 592, 910, 596);
    meadow.lineTo(910, kHeight + 2);
    meadow.closeSubpath();
    fillHill(p, meadow, QColor(106, 190, 72), QColor(60, 146, 56));
}

void drawGrassTufts(QPainter& p, unsigned seed) {
    p.save();
    p.setPen(QPen(QColor(60, 140, 50, 200), 1.6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 70; ++i) {
        seed = seed * 1103515245u + 12345u;
        double x = (seed >> 8) % kWidth;
        seed = seed * 1103515245u + 12345u;
        double y = 480 + (seed >> 8) % 190;
        p.drawLine(QPointF(x, y), QPointF(x - 3, y - 7));
        p.drawLine(QPointF(x + 2, y), QPointF(x + 2, y - 9));
        p.drawLine(QPointF(x + 4, y), QPointF(x + 7, y - 7));
    }
    p.restore();
}

void drawTitle(QPainter& p) {
    // Each letter in its own rainbow colour, bobbing and tilted a little, like toy blocks.
    const QString word = QStringLiteral("Kalindo");
    const QFont font = cjkFont(Face::Sans, 96, QFont::Black);
    const double tilts[] = {-8, 5, -4, 6, -5, 4, -6};
    const double lifts[] = {0, -6, 4, -4, 5, -6, 2};
    const QColor colours[] = {palette::rainbow[0], palette::rainbow[1], palette::rainbow[3],
                              palette::rainbow[4], palette::rainbow[6], palette::rainbow[2],
                              palette::fun};
    double x = 46;
    const double baseline = 142;
    for (int i = 0; i < word.size(); ++i) {
        QPainterPath glyph;
        glyph.addText(0, 0, font, word.mid(i, 1));
        QRectF b = glyph.boundingRect();
        p.save();
        p.translate(x - b.left() + b.width() / 2, baseline + lifts[i]);
        p.rotate(tilts[i]);
        p.translate(-b.width() / 2, 0);
        LetteringStyle style;
        style.fill = shade(colours[i], 0.25);
        style.fillBottom = shade(colours[i], -0.12);
        style.outline = Qt::white;
        style.outlineWidth = 5;
        style.shadow = QColor(30, 60, 120, 130);
        style.shadowOffset = QPointF(2, 4);
        style.shadowBlur = 5;
        drawLettering(p, glyph, style);
        // A thin dark edge outside the white keeps the letters crisp against the sky.
        QPainterPathStroker stroker;
        stroker.setWidth(10);
        stroker.setJoinStyle(Qt::RoundJoin);
        p.setPen(QPen(withAlpha(shade(colours[i], -0.5), 200), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glyph.united(stroker.createStroke(glyph)).simplified());
        // A gloss stripe on the upper part of each letter.
        QPainterPath topHalf;
        topHalf.addRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.42));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        p.drawPath(glyph.intersected(topHalf));
        p.restore();
        x += b.width() + 5;
    }
    drawSparkle(p, QPointF(36, 52), 11, QColor(255, 230, 90));
    drawSparkle(p, QPointF(x + 4, 64), 9, QColor(255, 255, 255));
    drawSparkle(p, QPointF(x - 10, 160), 6, QColor(255, 230, 90));

    LetteringStyle sub;
    sub.fill = QColor(255, 255, 255);
    sub.outline = QColor(40, 110, 200);
    sub.outlineWidth = 3;
    sub.shadowBlur = 2;
    letter(p, QString::fromUtf8("快乐学习 · 天天进步"), cjkFont(Face::Sans, 40, QFont::Black),
           QRectF(64, 166, 290, 26), sub, Qt::AlignLeft | Qt::AlignVCenter);
}

// Round candy buttons drawn where the invisible minimize and exit hot spots lie.
void drawWindowButtons(QPainter& p) {
    struct Button {
        QPointF c;
        double r;
        QColor colour;
        bool exit;
    };
    const Button buttons[] = {{QPointF(733, 28), 16, QColor(60, 160, 240), false},
                              {QPointF(808, 25), 18, QColor(240, 70, 70), true}};
    for (const Button& b : buttons) {
        QPainterPath disc;
        disc.addEllipse(b.c, b.r, b.r);
        drawSoftShadow(p, disc, QPointF(0, 2), 3, QColor(0, 40, 90, 110));
        QRadialGradient g(b.c + QPointF(-b.r * 0.3, -b.r * 0.4), b.r * 1.4);
        g.setColorAt(0, shade(b.colour, 0.5));
        g.setColorAt(0.6, b.colour);
        g.setColorAt(1, shade(b.colour, -0.25));
        p.setPen(QPen(Qt::white, 2.5));
        p.setBrush(g);
        p.drawPath(disc);
        p.setPen(QPen(shade(b.colour, -0.5), 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(b.c, b.r + 1.4, b.r + 1.4);
        p.setPen(QPen(Qt::white, 4.2, Qt::SolidLine, Qt::RoundCap));
        const double k = b.r * 0.42;
        if (b.exit) {
            p.drawLine(b.c + QPointF(-k, -k), b.c + QPointF(k, k));
            p.drawLine(b.c + QPointF(-k, k), b.c + QPointF(k, -k));
        } else {
            p.drawLine(b.c + QPointF(-k * 1.15, 0), b.c + QPointF(k * 1.15, 0));
        }
    }
}

}  // namespace

QImage drawMainBackground() {
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter p;
    beginPainting(p, image);
    drawSky(p);
    drawSun(p, QPointF(520, 50), 30);
    drawCloud(p, QRectF(300, 20, 120, 48), 3);
    drawCloud(p, QRectF(610, 84, 96, 40), 3);
    drawCloud(p, QRectF(24, 206, 130, 50), 3);
    drawRainbow(p, QPointF(215, 470), 200, 13);
    drawCloud(p, QRectF(-20, 420, 110, 56), 3);
    drawCloud(p, QRectF(340, 420, 110, 50), 3);
    drawHills(p);
    drawGrassTufts(p, 7);

    drawTree(p, QPointF(70, 560), 1.05);
    drawBookStack(p, QPointF(330, 580), 1.0);
    drawBunny(p, QPointF(180, 584), 1.0);
    drawChick(p, QPointF(270, 590), 0.95);
    drawChick(p, QPointF(300, 592), 0.7);
    const QColor flowerColours[] = {QColor(255, 110, 150), QColor(255, 200, 50), QColor(170, 110, 240),
                                    QColor(255, 140, 60), QColor(90, 170, 255)};
    const QPointF flowers[] = {{130, 596}, {228, 600}, {372, 598}, {20, 604},  {396, 486}, {440, 590},
                               {640, 598}, {880, 600}, {880, 430}, {150, 520}, {350, 520}};
    int i = 0;
    for (QPointF f : flowers) drawMeadowFlower(p, f, 1.0, flowerColours[i++ % 5]);
    drawButterfly(p, QPointF(340, 300), 1.0, QColor(255, 150, 60));
    drawButterfly(p, QPointF(150, 300), 0.8, QColor(120, 170, 255));
    drawButterfly(p, QPointF(880, 470), 0.8, QColor(240, 110, 200));

    drawTitle(p);
    drawWindowButtons(p);
    p.end();
    return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace menu
