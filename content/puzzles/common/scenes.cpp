// SPDX-License-Identifier: GPL-3.0-or-later
// The jigsaw and 图片九宫 pictures: scenes drawn for the purpose. Each is a painted place (sky,
// meadow, sea, street, kitchen …) with small drawn detail spread over all of it (grass, waves,
// bubbles, tiles, windows, stars), and Noto pictures set into it, so that even a piece of an 8 x 8
// puzzle shows something of its own. The detail is drawn from a fixed seed per scene: the same
// picture every time.
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <random>

#include "common.h"

namespace zlkfs {

namespace {

enum class Place { Farm, Sea, Zoo, Night, Party, Beach, Park, Kitchen, Forest, Street, Space };

struct Placed {
    const char* picture;
    double x, y, size;  // centre and side as shares of the width (y of the height)
};

struct Scene {
    const char* hanzi;
    const char* pinyin;
    Place place;
    std::vector<Placed> items;
};

// Easiest first: the small puzzles begin with the brightest, simplest scenes.
const std::vector<Scene>& scenes() {
    static const std::vector<Scene> table = {
        {"农场",
         "nóng chǎng",
         Place::Farm,
         {{"sun-with-face", 0.9, 0.12, 0.12},
          {"house", 0.14, 0.38, 0.2},
          {"deciduous-tree", 0.34, 0.34, 0.16},
          {"tractor", 0.62, 0.5, 0.18},
          {"cow-face", 0.1, 0.74, 0.13},
          {"pig-face", 0.3, 0.86, 0.12},
          {"chicken", 0.48, 0.74, 0.11},
          {"sunflower", 0.86, 0.46, 0.1},
          {"horse", 0.82, 0.78, 0.14},
          {"baby-chick", 0.6, 0.9, 0.07},
          {"ewe", 0.42, 0.56, 0.1},
          {"ear-of-corn", 0.96, 0.62, 0.08},
          {"bird", 0.5, 0.14, 0.07}}},
        {"海底世界",
         "hǎi dǐ shì jiè",
         Place::Sea,
         {{"sailboat", 0.84, 0.08, 0.11},
          {"tropical-fish", 0.16, 0.26, 0.13},
          {"whale", 0.5, 0.26, 0.2},
          {"octopus", 0.2, 0.66, 0.16},
          {"crab", 0.52, 0.88, 0.1},
          {"turtle", 0.8, 0.56, 0.15},
          {"dolphin", 0.46, 0.56, 0.12},
          {"jellyfish", 0.86, 0.26, 0.1},
          {"blowfish", 0.64, 0.72, 0.09},
          {"shrimp", 0.08, 0.9, 0.08},
          {"fish", 0.32, 0.44, 0.08},
          {"spiral-shell", 0.9, 0.88, 0.08},
          {"coral", 0.72, 0.88, 0.1}}},
        {"动物园",
         "dòng wù yuán",
         Place::Zoo,
         {{"balloon", 0.08, 0.16, 0.09},
          {"elephant", 0.2, 0.58, 0.2},
          {"giraffe", 0.48, 0.46, 0.22},
          {"lion", 0.78, 0.62, 0.17},
          {"panda", 0.34, 0.86, 0.12},
          {"monkey", 0.62, 0.84, 0.11},
          {"deciduous-tree", 0.88, 0.3, 0.15},
          {"zebra", 0.08, 0.86, 0.11},
          {"flamingo", 0.92, 0.86, 0.1},
          {"parrot", 0.66, 0.2, 0.08},
          {"sun-behind-small-cloud", 0.3, 0.14, 0.1}}},
        {"星空",
         "xīng kōng",
         Place::Night,
         {{"crescent-moon", 0.84, 0.16, 0.15},
          {"rocket", 0.28, 0.3, 0.16},
          {"glowing-star", 0.56, 0.14, 0.08},
          {"owl", 0.58, 0.64, 0.13},
          {"house", 0.84, 0.76, 0.15},
          {"evergreen-tree", 0.12, 0.74, 0.14},
          {"evergreen-tree", 0.3, 0.8, 0.11},
          {"sparkles", 0.12, 0.2, 0.09},
          {"cat", 0.44, 0.86, 0.09},
          {"comet", 0.7, 0.4, 0.08}}},
        {"水果派对",
         "shuǐ guǒ pài duì",
         Place::Party,
         {{"birthday-cake", 0.24, 0.56, 0.18}, {"red-apple", 0.46, 0.6, 0.1},
          {"banana", 0.62, 0.58, 0.11},        {"grapes", 0.8, 0.6, 0.11},
          {"watermelon", 0.4, 0.86, 0.12},     {"strawberry", 0.6, 0.86, 0.09},
          {"balloon", 0.1, 0.18, 0.12},        {"teddy-bear", 0.84, 0.86, 0.13},
          {"party-popper", 0.46, 0.14, 0.09},  {"wrapped-gift", 0.1, 0.86, 0.1},
          {"cherries", 0.24, 0.84, 0.08},      {"pineapple", 0.94, 0.7, 0.09},
          {"lollipop", 0.3, 0.32, 0.06},       {"candy", 0.92, 0.36, 0.06},
          {"cupcake", 0.06, 0.6, 0.06},        {"doughnut", 0.72, 0.95, 0.05},
          {"popcorn", 0.5, 0.95, 0.05},        {"yo-yo", 0.31, 0.96, 0.05},
          {"balloon", 0.96, 0.12, 0.07},       {"sparkles", 0.22, 0.08, 0.05}}},
        {"海滩",
         "hǎi tān",
         Place::Beach,
         {{"sun-with-face", 0.1, 0.12, 0.12},
          {"sailboat", 0.62, 0.3, 0.11},
          {"palm-tree", 0.88, 0.46, 0.22},
          {"umbrella-on-ground", 0.32, 0.62, 0.18},
          {"crab", 0.56, 0.86, 0.09},
          {"spiral-shell", 0.16, 0.9, 0.07},
          {"bucket", 0.72, 0.74, 0.08},
          {"soft-ice-cream", 0.44, 0.8, 0.08},
          {"sunglasses", 0.2, 0.72, 0.08},
          {"seal", 0.86, 0.86, 0.1},
          {"tropical-drink", 0.04, 0.64, 0.06},
          {"bird", 0.36, 0.14, 0.06},
          {"speedboat", 0.26, 0.36, 0.08}}},
        {"公园",
         "gōng yuán",
         Place::Park,
         {{"sun-behind-small-cloud", 0.86, 0.12, 0.12},
          {"deciduous-tree", 0.1, 0.4, 0.18},
          {"fountain", 0.5, 0.5, 0.15},
          {"kite", 0.3, 0.14, 0.09},
          {"playground-slide", 0.8, 0.5, 0.16},
          {"dog", 0.3, 0.8, 0.12},
          {"bicycle", 0.62, 0.82, 0.12},
          {"soccer-ball", 0.46, 0.9, 0.06},
          {"tulip", 0.9, 0.86, 0.07},
          {"butterfly", 0.2, 0.6, 0.06},
          {"duck", 0.7, 0.66, 0.07},
          {"cherry-blossom", 0.06, 0.86, 0.07},
          {"balloon", 0.6, 0.2, 0.07}}},
        {"厨房",
         "chú fáng",
         Place::Kitchen,
         {{"potted-plant", 0.74, 0.3, 0.1},
          {"mantelpiece-clock", 0.2, 0.14, 0.09},
          {"teapot", 0.12, 0.56, 0.11},
          {"pot-of-food", 0.32, 0.54, 0.12},
          {"bread", 0.52, 0.58, 0.09},
          {"red-apple", 0.66, 0.6, 0.07},
          {"carrot", 0.78, 0.6, 0.07},
          {"cheese-wedge", 0.9, 0.6, 0.07},
          {"egg", 0.44, 0.86, 0.06},
          {"bowl-with-spoon", 0.2, 0.86, 0.09},
          {"glass-of-milk", 0.62, 0.86, 0.07},
          {"cooking", 0.84, 0.86, 0.09},
          {"cat", 0.38, 0.2, 0.07},
          {"honey-pot", 0.08, 0.32, 0.06},
          {"jar", 0.3, 0.36, 0.06},
          {"fork-and-knife", 0.94, 0.36, 0.06},
          {"chopsticks", 0.94, 0.95, 0.05},
          {"salt", 0.06, 0.95, 0.05},
          {"steaming-bowl", 0.32, 0.9, 0.07},
          {"tomato", 0.53, 0.94, 0.05},
          {"green-apple", 0.73, 0.88, 0.05},
          {"baguette-bread", 0.2, 0.74, 0.06},
          {"butter", 0.84, 0.74, 0.05},
          {"cucumber", 0.96, 0.75, 0.05}}},
        {"森林",
         "sēn lín",
         Place::Forest,
         {{"owl", 0.5, 0.18, 0.08},
          {"deer", 0.24, 0.62, 0.14},
          {"fox", 0.58, 0.74, 0.11},
          {"hedgehog", 0.4, 0.88, 0.08},
          {"mushroom", 0.12, 0.86, 0.07},
          {"rabbit", 0.78, 0.86, 0.1},
          {"bear", 0.84, 0.56, 0.14},
          {"chipmunk", 0.06, 0.66, 0.07},
          {"snail", 0.92, 0.92, 0.06},
          {"butterfly", 0.66, 0.4, 0.06},
          {"maple-leaf", 0.3, 0.3, 0.05},
          {"lady-beetle", 0.5, 0.94, 0.04}}},
        {"城市街道",
         "chéng shì jiē dào",
         Place::Street,
         {{"sun-with-face", 0.92, 0.1, 0.09},
          {"bus", 0.24, 0.78, 0.18},
          {"taxi", 0.56, 0.86, 0.12},
          {"fire-engine", 0.84, 0.76, 0.16},
          {"vertical-traffic-light", 0.44, 0.52, 0.1},
          {"bicycle", 0.7, 0.56, 0.09},
          {"postbox", 0.06, 0.56, 0.07},
          {"potted-plant", 0.6, 0.56, 0.06},
          {"dog", 0.9, 0.56, 0.07},
          {"balloon", 0.3, 0.1, 0.06},
          {"police-car", 0.08, 0.93, 0.1},
          {"motor-scooter", 0.72, 0.94, 0.08},
          {"delivery-truck", 0.94, 0.93, 0.1},
          {"bus-stop", 0.18, 0.58, 0.07}}},
        {"太空",
         "tài kōng",
         Place::Space,
         {{"globe-showing-asia-australia", 0.2, 0.72, 0.24},
          {"rocket", 0.56, 0.44, 0.15},
          {"ringed-planet", 0.84, 0.22, 0.17},
          {"full-moon", 0.38, 0.16, 0.1},
          {"flying-saucer", 0.82, 0.68, 0.12},
          {"comet", 0.12, 0.16, 0.09},
          {"satellite", 0.56, 0.86, 0.09},
          {"astronaut", 0.4, 0.62, 0.1},
          {"glowing-star", 0.66, 0.14, 0.06},
          {"sparkles", 0.94, 0.9, 0.06}}},
    };
    return table;
}

using Rng = std::mt19937;

double uniform(Rng& rng, double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }

QColor shade(const QColor& c, Rng& rng, int spread) {
    const int d = std::uniform_int_distribution<int>(-spread, spread)(rng);
    return QColor(std::clamp(c.red() + d, 0, 255), std::clamp(c.green() + d, 0, 255),
                  std::clamp(c.blue() + d, 0, 255), c.alpha());
}

void cloud(QPainter& p, QPointF c, double s) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 235));
    p.drawEllipse(c, s * 0.9, s * 0.55);
    p.drawEllipse(c + QPointF(-s * 0.7, s * 0.15), s * 0.55, s * 0.4);
    p.drawEllipse(c + QPointF(s * 0.75, s * 0.12), s * 0.6, s * 0.42);
}

// A sky from `top` to `bottom` (shares of the height) with clouds and a few birds drawn as small arcs.
void sky(QPainter& p, const QRectF& r, double bottom, Rng& rng, int clouds) {
    QLinearGradient g(r.topLeft(), QPointF(r.left(), r.top() + r.height() * bottom));
    g.setColorAt(0, QColor(0x6F, 0xC3, 0xF5));
    g.setColorAt(1, QColor(0xD8, 0xF1, 0xFF));
    p.fillRect(QRectF(r.left(), r.top(), r.width(), r.height() * bottom), g);
    // Clouds spread evenly across, at varied heights and sizes, so every part of the sky has one near.
    for (int i = 0; i < clouds; ++i) {
        const double x = (i + uniform(rng, 0.15, 0.85)) / clouds;
        cloud(p, QPointF(r.left() + x * r.width(), r.top() + uniform(rng, 0.06, bottom - 0.08) * r.height()),
              r.width() * uniform(rng, 0.025, 0.05));
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x37, 0x47, 0x4F), std::max(1.0, r.width() * 0.003), Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < clouds; ++i) {
        const QPointF c(r.left() + uniform(rng, 0.05, 0.95) * r.width(),
                        r.top() + uniform(rng, 0.05, bottom - 0.05) * r.height());
        const double s = r.width() * uniform(rng, 0.008, 0.014);
        QPainterPath bird;
        bird.moveTo(c + QPointF(-s, 0));
        bird.quadTo(c + QPointF(-s / 2, -s * 0.7), c);
        bird.quadTo(c + QPointF(s / 2, -s * 0.7), c + QPointF(s, 0));
        p.drawPath(bird);
    }
}

// Ground from `top` down: a gradient, then tufts of grass and small flowers over all of it.
void meadow(QPainter& p, const QRectF& r, double top, Rng& rng, int tufts) {
    QPainterPath hill;
    hill.moveTo(r.left(), r.top() + r.height() * top);
    hill.cubicTo(QPointF(r.left() + r.width() * 0.3, r.top() + r.height() * (top - 0.08)),
                 QPointF(r.left() + r.width() * 0.65, r.top() + r.height() * (top + 0.06)),
                 QPointF(r.right(), r.top() + r.height() * (top - 0.03)));
    hill.lineTo(r.bottomRight());
    hill.lineTo(r.bottomLeft());
    QLinearGradient g(QPointF(r.left(), r.top() + r.height() * top), r.bottomLeft());
    g.setColorAt(0, QColor(0x9C, 0xDB, 0x6A));
    g.setColorAt(1, QColor(0x4E, 0xA3, 0x3A));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(hill);
    const double w = r.width();
    for (int i = 0; i < tufts; ++i) {
        const QPointF at(r.left() + uniform(rng, 0, 1) * w,
                         r.top() + uniform(rng, top + 0.03, 1.0) * r.height());
        const double s = w * uniform(rng, 0.008, 0.016);
        p.setPen(QPen(shade(QColor(0x2E, 0x7D, 0x32), rng, 30), std::max(1.0, w * 0.0025), Qt::SolidLine,
                      Qt::RoundCap));
        for (int k = -1; k <= 1; ++k) p.drawLine(at, at + QPointF(k * s * 0.5, -s * uniform(rng, 0.8, 1.4)));
        if (i % 4 == 0) {
            static const QColor flowers[] = {QColor(0xFF, 0xEB, 0x3B), QColor(0xFF, 0xFF, 0xFF),
                                             QColor(0xF0, 0x62, 0x92), QColor(0xBA, 0x68, 0xC8)};
            p.setPen(Qt::NoPen);
            p.setBrush(flowers[(i / 4) % 4]);
            p.drawEllipse(at + QPointF(s * 0.8, -s * 0.4), s * 0.35, s * 0.35);
        }
    }
}

void fence(QPainter& p, const QRectF& r, double y, Rng& rng) {
    const double w = r.width(), h = r.height();
    p.setPen(QPen(QColor(0x8D, 0x6E, 0x63), std::max(1.0, w * 0.004)));
    p.setBrush(QColor(0xD7, 0xB8, 0x94));
    for (double x = 0.02; x < 1; x += 0.045) {
        const double top = r.top() + h * (y - 0.06 + uniform(rng, -0.005, 0.005));
        p.drawRect(QRectF(r.left() + x * w, top, w * 0.018, h * 0.08));
    }
    p.drawRect(QRectF(r.left(), r.top() + h * (y - 0.03), w, h * 0.012));
}

void stars(QPainter& p, const QRectF& r, double bottom, Rng& rng, int count) {
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.left() + uniform(rng, 0, 1) * r.width(),
                        r.top() + uniform(rng, 0, bottom) * r.height());
        const double s = r.width() * uniform(rng, 0.002, 0.007);
        p.setBrush(i % 5 == 0 ? QColor(0xFF, 0xE0, 0x82)
                              : QColor(255, 250, 220, std::uniform_int_distribution<int>(150, 255)(rng)));
        if (i % 7 == 0) {  // a twinkle: a small four-pointed star
            QPainterPath star;
            star.moveTo(c + QPointF(0, -s * 2));
            star.quadTo(c, c + QPointF(s * 2, 0));
            star.quadTo(c, c + QPointF(0, s * 2));
            star.quadTo(c, c + QPointF(-s * 2, 0));
            star.quadTo(c, c + QPointF(0, -s * 2));
            p.drawPath(star);
        } else {
            p.drawEllipse(c, s, s);
        }
    }
}

void water(QPainter& p, const QRectF& r, double top, double bottom, Rng& rng, const QColor& high,
           const QColor& low) {
    const QRectF band(r.left(), r.top() + r.height() * top, r.width(), r.height() * (bottom - top));
    QLinearGradient g(band.topLeft(), band.bottomLeft());
    g.setColorAt(0, high);
    g.setColorAt(1, low);
    p.fillRect(band, g);
    // Wave lines, row after row.
    p.setBrush(Qt::NoBrush);
    const double w = r.width();
    for (double y = band.top() + band.height() * 0.06; y < band.bottom(); y += band.height() * 0.09) {
        p.setPen(QPen(QColor(255, 255, 255, std::uniform_int_distribution<int>(60, 130)(rng)),
                      std::max(1.0, w * 0.003), Qt::SolidLine, Qt::RoundCap));
        double x = r.left() + uniform(rng, 0, w * 0.08);
        while (x < r.right()) {
            const double len = w * uniform(rng, 0.04, 0.08);
            QPainterPath wave;
            wave.moveTo(x, y);
            wave.quadTo(x + len / 4, y - len * 0.12, x + len / 2, y);
            wave.quadTo(x + len * 3 / 4, y + len * 0.12, x + len, y);
            p.drawPath(wave);
            x += len + w * uniform(rng, 0.03, 0.09);
        }
    }
}

void sand(QPainter& p, const QRectF& r, double top, Rng& rng, int pebbles) {
    QPainterPath shore;
    shore.moveTo(r.left(), r.top() + r.height() * top);
    shore.cubicTo(QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * (top - 0.05)),
                  QPointF(r.left() + r.width() * 0.65, r.top() + r.height() * (top + 0.05)),
                  QPointF(r.right(), r.top() + r.height() * (top - 0.02)));
    shore.lineTo(r.bottomRight());
    shore.lineTo(r.bottomLeft());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF3, 0xD9, 0x9B));
    p.drawPath(shore);
    for (int i = 0; i < pebbles; ++i) {
        const QPointF c(r.left() + uniform(rng, 0, 1) * r.width(),
                        r.top() + uniform(rng, top + 0.03, 1.0) * r.height());
        const double s = r.width() * uniform(rng, 0.003, 0.008);
        p.setBrush(shade(QColor(0xC8, 0xA2, 0x6A), rng, 25));
        p.drawEllipse(c, s * 1.4, s);
    }
}

void bubbles(QPainter& p, const QRectF& r, double bottom, Rng& rng, int count) {
    p.setBrush(QColor(255, 255, 255, 50));
    for (int i = 0; i < count; ++i) {
        const QPointF c(r.left() + uniform(rng, 0, 1) * r.width(),
                        r.top() + uniform(rng, 0.1, bottom) * r.height());
        const double s = r.width() * uniform(rng, 0.004, 0.012);
        p.setPen(QPen(QColor(255, 255, 255, 150), std::max(1.0, r.width() * 0.002)));
        p.drawEllipse(c, s, s);
    }
}

void seaweed(QPainter& p, const QRectF& r, Rng& rng, int count) {
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const double x = r.left() + (i + uniform(rng, 0.1, 0.9)) / count * r.width();
        const double h = r.height() * uniform(rng, 0.12, 0.3);
        p.setPen(
            QPen(shade(QColor(0x2E, 0x9E, 0x5B), rng, 25), r.width() * 0.008, Qt::SolidLine, Qt::RoundCap));
        QPainterPath weed;
        weed.moveTo(x, r.bottom());
        weed.cubicTo(x - r.width() * 0.02, r.bottom() - h / 3, x + r.width() * 0.02, r.bottom() - h * 2 / 3,
                     x, r.bottom() - h);
        p.drawPath(weed);
    }
}

void tree(QPainter& p, QPointF foot, double s, const QColor& leaves) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x79, 0x55, 0x48));
    p.drawRect(QRectF(foot.x() - s * 0.08, foot.y() - s * 0.5, s * 0.16, s * 0.5));
    p.setBrush(leaves);
    QPolygonF crown;
    crown << foot + QPointF(-s * 0.4, -s * 0.4) << foot + QPointF(0, -s * 1.5)
          << foot + QPointF(s * 0.4, -s * 0.4);
    p.drawPolygon(crown);
    p.setBrush(leaves.lighter(115));
    QPolygonF top;
    top << foot + QPointF(-s * 0.3, -s * 0.85) << foot + QPointF(0, -s * 1.6)
        << foot + QPointF(s * 0.3, -s * 0.85);
    p.drawPolygon(top);
}

// The painted place under the pictures.
void drawPlace(QPainter& p, const QRectF& r, Place place, Rng& rng) {
    const double w = r.width(), h = r.height();
    switch (place) {
        case Place::Farm:
            sky(p, r, 0.62, rng, 7);
            meadow(p, r, 0.5, rng, 260);
            fence(p, r, 0.6, rng);
            break;
        case Place::Zoo:
            sky(p, r, 0.6, rng, 7);
            meadow(p, r, 0.45, rng, 260);
            fence(p, r, 0.52, rng);
            break;
        case Place::Park: {
            sky(p, r, 0.55, rng, 7);
            meadow(p, r, 0.42, rng, 240);
            // A winding path of little stones across the grass.
            for (int i = 0; i < 60; ++i) {
                const double t = i / 60.0;
                const QPointF c(r.left() + t * w, r.top() + h * (0.7 + 0.12 * std::sin(t * 6.0)));
                p.setPen(Qt::NoPen);
                p.setBrush(shade(QColor(0xD7, 0xCC, 0xC8), rng, 20));
                p.drawEllipse(c + QPointF(0, uniform(rng, -h * 0.02, h * 0.02)), w * 0.014, h * 0.014);
            }
            for (int i = 0; i < 6; ++i)
                tree(p, QPointF(r.left() + (0.2 + i * 0.14) * w, r.top() + h * 0.44),
                     w * uniform(rng, 0.06, 0.09), shade(QColor(0x43, 0xA0, 0x47), rng, 20));
            break;
        }
        case Place::Sea:
            water(p, r, 0, 1, rng, QColor(0x4F, 0xC3, 0xF7), QColor(0x15, 0x65, 0xC0));
            bubbles(p, r, 0.85, rng, 70);
            sand(p, r, 0.86, rng, 80);
            seaweed(p, r, rng, 14);
            break;
        case Place::Beach:
            sky(p, r, 0.4, rng, 6);
            water(p, r, 0.36, 0.58, rng, QColor(0x29, 0xB6, 0xF6), QColor(0x02, 0x77, 0xBD));
            sand(p, r, 0.56, rng, 260);
            break;
        case Place::Night:
        case Place::Space: {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, place == Place::Space ? QColor(0x0B, 0x0F, 0x3A) : QColor(0x1A, 0x23, 0x7E));
            g.setColorAt(1, place == Place::Space ? QColor(0x31, 0x1B, 0x5E) : QColor(0x5C, 0x6B, 0xC0));
            p.fillRect(r, g);
            if (place == Place::Space) {
                // A soft band of light across the dark (the Milky Way).
                for (int i = 0; i < 14; ++i) {
                    const QPointF c(r.left() + i / 13.0 * w, r.top() + h * (0.9 - i / 13.0 * 0.7));
                    QRadialGradient glow(c, w * 0.12);
                    glow.setColorAt(0, QColor(0xB3, 0x9D, 0xDB, 70));
                    glow.setColorAt(1, QColor(0xB3, 0x9D, 0xDB, 0));
                    p.setPen(Qt::NoPen);
                    p.setBrush(glow);
                    p.drawEllipse(c, w * 0.12, w * 0.12);
                }
                stars(p, r, 1.0, rng, 420);
            } else {
                stars(p, r, 0.7, rng, 260);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0x3E, 0x4A, 0x9E));
                p.drawEllipse(QPointF(r.left() + w * 0.5, r.top() + h * 1.25), w * 0.9, h * 0.42);
                // Fireflies over the hill.
                for (int i = 0; i < 50; ++i) {
                    p.setBrush(QColor(0xFF, 0xF5, 0x9D, 200));
                    p.drawEllipse(
                        QPointF(r.left() + uniform(rng, 0, 1) * w, r.top() + uniform(rng, 0.88, 1.0) * h),
                        w * 0.004, w * 0.004);
                }
            }
            break;
        }
        case Place::Party:
        case Place::Kitchen: {
            // A tiled wall, a wooden counter or floor with its grain, a window with the sky in it.
            const double floor = place == Place::Kitchen ? 0.68 : 0.7;
            const QColor tile = place == Place::Kitchen ? QColor(0xE0, 0xF2, 0xF1) : QColor(0xFF, 0xEE, 0xC8);
            p.fillRect(QRectF(r.left(), r.top(), w, h * floor), tile);
            p.setPen(QPen(tile.darker(112), std::max(1.0, w * 0.002)));
            const double side = w * 0.047;  // not a whole share of a piece: pieces do not repeat
            for (double y = r.top(); y < r.top() + h * floor; y += side)
                p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            for (double x = r.left(); x < r.right(); x += side)
                p.drawLine(QPointF(x, r.top()), QPointF(x, r.top() + h * floor));
            // Small patterned tiles here and there.
            p.setPen(Qt::NoPen);
            for (int i = 0; i < 40; ++i) {
                const double x = r.left() + std::floor(uniform(rng, 0, 1) * w / side) * side;
                const double y = r.top() + std::floor(uniform(rng, 0, floor) * h / side) * side;
                p.setBrush(shade(
                    place == Place::Kitchen ? QColor(0x80, 0xCB, 0xC4) : QColor(0xFF, 0xB7, 0x4D), rng, 25));
                p.drawEllipse(
                    QRectF(x, y, side, side).adjusted(side * 0.3, side * 0.3, -side * 0.3, -side * 0.3));
            }
            const QRectF window(r.left() + w * 0.5, r.top() + h * 0.06, w * 0.34, h * 0.32);
            p.setBrush(QColor(0xFF, 0xF8, 0xE1));
            p.drawRoundedRect(window, 6, 6);
            QRectF glass = window.adjusted(w * 0.015, w * 0.015, -w * 0.015, -w * 0.015);
            p.save();
            p.setClipRect(glass);
            sky(p, glass, 1.0, rng, 3);
            p.restore();
            p.setPen(QPen(QColor(0xFF, 0xF8, 0xE1), w * 0.01));
            p.drawLine(QPointF(glass.center().x(), glass.top()), QPointF(glass.center().x(), glass.bottom()));
            p.drawLine(QPointF(glass.left(), glass.center().y()), QPointF(glass.right(), glass.center().y()));
            const QRectF wood(r.left(), r.top() + h * floor, w, h * (1 - floor));
            p.fillRect(wood, QColor(0xC6, 0x8E, 0x5A));
            for (int i = 0; i < 40; ++i) {
                const double y = wood.top() + uniform(rng, 0.02, 0.98) * wood.height();
                const double x = r.left() + uniform(rng, -0.1, 0.9) * w;
                p.setPen(QPen(shade(QColor(0x8D, 0x5B, 0x32), rng, 20), std::max(1.0, w * 0.003),
                              Qt::SolidLine, Qt::RoundCap));
                p.drawLine(QPointF(x, y), QPointF(x + w * uniform(rng, 0.08, 0.25), y + uniform(rng, -2, 2)));
            }
            if (place == Place::Party) {
                // Bunting along the top.
                static const QColor flags[] = {QColor(0xEF, 0x53, 0x50), QColor(0xFF, 0xCA, 0x28),
                                               QColor(0x42, 0xA5, 0xF5), QColor(0x66, 0xBB, 0x6A),
                                               QColor(0xAB, 0x47, 0xBC)};
                for (int i = 0; i < 16; ++i) {
                    const double x = r.left() + i / 16.0 * w;
                    QPolygonF flag;
                    flag << QPointF(x, r.top() + h * 0.03) << QPointF(x + w / 16.0, r.top() + h * 0.03)
                         << QPointF(x + w / 32.0, r.top() + h * 0.1);
                    p.setPen(Qt::NoPen);
                    p.setBrush(flags[std::uniform_int_distribution<int>(0, 4)(rng)]);
                    p.drawPolygon(flag);
                }
            }
            break;
        }
        case Place::Forest: {
            sky(p, r, 0.45, rng, 5);
            QLinearGradient g(QPointF(r.left(), r.top() + h * 0.45), r.bottomLeft());
            g.setColorAt(0, QColor(0x7C, 0xB3, 0x42));
            g.setColorAt(1, QColor(0x55, 0x8B, 0x2F));
            p.fillRect(QRectF(r.left(), r.top() + h * 0.45, w, h * 0.55), g);
            // Rows of trees, far ones small and pale, near ones big and dark.
            for (int row = 0; row < 3; ++row) {
                const int count = 14 - row * 3;
                for (int i = 0; i < count; ++i) {
                    const double x = r.left() + (i + uniform(rng, 0, 1)) / count * w;
                    const double y = r.top() + h * (0.5 + row * 0.12);
                    tree(p, QPointF(x, y), w * (0.06 + row * 0.03) * uniform(rng, 0.8, 1.2),
                         shade(QColor(0x38, 0x8E, 0x3C).darker(100 + row * 18), rng, 15));
                }
            }
            // Fallen leaves and grass all over the floor.
            for (int i = 0; i < 200; ++i) {
                const QPointF c(r.left() + uniform(rng, 0, 1) * w, r.top() + uniform(rng, 0.6, 1.0) * h);
                static const QColor leaf[] = {QColor(0xFF, 0xA7, 0x26), QColor(0xE6, 0x4A, 0x19),
                                              QColor(0xFD, 0xD8, 0x35), QColor(0x8D, 0x6E, 0x63)};
                p.setPen(Qt::NoPen);
                p.setBrush(leaf[i % 4]);
                p.drawEllipse(c, w * 0.007, w * 0.004);
            }
            break;
        }
        case Place::Street: {
            sky(p, r, 0.5, rng, 5);
            // Houses and towers in a row, each with its own colour, roof and windows.
            static const QColor walls[] = {QColor(0xEF, 0x9A, 0x9A), QColor(0xFF, 0xCC, 0x80),
                                           QColor(0x90, 0xCA, 0xF9), QColor(0xA5, 0xD6, 0xA7),
                                           QColor(0xCE, 0x93, 0xD8), QColor(0xFF, 0xF5, 0x9D)};
            double x = r.left();
            int k = 0;
            while (x < r.right()) {
                const double bw = w * uniform(rng, 0.1, 0.16), bh = h * uniform(rng, 0.22, 0.42);
                const double ground = r.top() + h * 0.6;
                const QRectF b(x, ground - bh, bw, bh);
                p.setPen(Qt::NoPen);
                p.setBrush(walls[k % 6]);
                p.drawRect(b);
                p.setBrush(walls[k % 6].darker(130));
                p.drawRect(QRectF(b.left() - w * 0.005, b.top() - h * 0.02, bw + w * 0.01, h * 0.025));
                const double win = bw / 5;
                for (double wy = b.top() + win; wy + win < b.bottom() - win * 0.5; wy += win * 1.6)
                    for (double wx = b.left() + win * 0.6; wx + win <= b.right() - win * 0.4;
                         wx += win * 1.5) {
                        p.setBrush(uniform(rng, 0, 1) < 0.3 ? QColor(0xFF, 0xF1, 0x76)
                                                            : QColor(0x81, 0xD4, 0xFA));
                        p.drawRect(QRectF(wx, wy, win, win));
                    }
                x += bw + w * 0.01;
                ++k;
            }
            // The pavement, then the road with its stripes and a zebra crossing.
            p.fillRect(QRectF(r.left(), r.top() + h * 0.6, w, h * 0.08), QColor(0xBD, 0xBD, 0xBD));
            p.setPen(QPen(QColor(0x9E, 0x9E, 0x9E), std::max(1.0, w * 0.002)));
            for (double px = r.left(); px < r.right(); px += w * 0.04) {
                p.setBrush(shade(QColor(0xBD, 0xBD, 0xBD), rng, 22));
                p.drawRect(QRectF(px, r.top() + h * 0.6, w * 0.04, h * 0.04));
                p.setBrush(shade(QColor(0xBD, 0xBD, 0xBD), rng, 22));
                p.drawRect(QRectF(px - w * 0.02, r.top() + h * 0.64, w * 0.04, h * 0.04));
            }
            p.fillRect(QRectF(r.left(), r.top() + h * 0.68, w, h * 0.32), QColor(0x61, 0x61, 0x61));
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            for (double sx = r.left(); sx < r.right(); sx += w * 0.1)
                p.drawRect(QRectF(sx, r.top() + h * 0.835, w * 0.05, h * 0.012));
            for (int i = 0; i < 6; ++i)
                p.drawRect(QRectF(r.left() + w * 0.36, r.top() + h * (0.7 + i * 0.05), w * 0.1, h * 0.025));
            break;
        }
    }
}

enum class Detail { SkyThing, Flower, Bubble, Pebble, Star, TileDot, WoodKnot, RoadMark, Bird };

// What small thing belongs at height `y` (a share of the picture's height) of `place`.
Detail detailAt(Place place, double y) {
    switch (place) {
        case Place::Farm:
        case Place::Zoo:
            return y < 0.5 ? Detail::SkyThing : Detail::Flower;
        case Place::Park:
            return y < 0.45 ? Detail::SkyThing : Detail::Flower;
        case Place::Forest:
            return y < 0.42 ? Detail::SkyThing : Detail::Flower;
        case Place::Sea:
            return y < 0.86 ? Detail::Bubble : Detail::Pebble;
        case Place::Beach:
            return y < 0.36 ? Detail::SkyThing : y < 0.58 ? Detail::Bubble : Detail::Pebble;
        case Place::Night:
        case Place::Space:
            return Detail::Star;
        case Place::Party:
            return y < 0.7 ? Detail::TileDot : Detail::WoodKnot;
        case Place::Kitchen:
            return y < 0.68 ? Detail::TileDot : Detail::WoodKnot;
        case Place::Street:
            return y < 0.6 ? Detail::Bird : y < 0.68 ? Detail::Pebble : Detail::RoadMark;
    }
    return Detail::Pebble;
}

// A small thing of its kind at `c`, `s` across, in colours that stand out from `under`.
void detail(QPainter& p, QPointF c, double s, Detail kind, const QColor& under, Rng& rng) {
    p.setPen(Qt::NoPen);
    switch (kind) {
        case Detail::SkyThing:
            if (uniform(rng, 0, 1) < 0.6) {
                cloud(p, c, s * uniform(rng, 0.6, 1.0));
                return;
            }
            [[fallthrough]];
        case Detail::Bird: {
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x37, 0x47, 0x4F), std::max(1.0, s * 0.12), Qt::SolidLine, Qt::RoundCap));
            QPainterPath bird;
            bird.moveTo(c + QPointF(-s * 0.5, 0));
            bird.quadTo(c + QPointF(-s * 0.25, -s * 0.35), c);
            bird.quadTo(c + QPointF(s * 0.25, -s * 0.35), c + QPointF(s * 0.5, 0));
            p.drawPath(bird);
            return;
        }
        case Detail::Flower: {
            static const QColor petals[] = {QColor(0xFF, 0xEB, 0x3B), QColor(0xFF, 0xFF, 0xFF),
                                            QColor(0xF0, 0x62, 0x92), QColor(0xBA, 0x68, 0xC8)};
            p.setPen(QPen(QColor(0x2E, 0x7D, 0x32), std::max(1.0, s * 0.1)));
            p.drawLine(c, c + QPointF(0, s * 0.7));
            p.setPen(Qt::NoPen);
            p.setBrush(petals[std::uniform_int_distribution<int>(0, 3)(rng)]);
            for (int k = 0; k < 5; ++k)
                p.drawEllipse(c + QPointF(std::cos(k * 1.2566) * s * 0.22, std::sin(k * 1.2566) * s * 0.22),
                              s * 0.16, s * 0.16);
            p.setBrush(QColor(0xFF, 0x8F, 0x00));
            p.drawEllipse(c, s * 0.1, s * 0.1);
            return;
        }
        case Detail::Bubble:
            p.setBrush(QColor(255, 255, 255, 60));
            p.setPen(QPen(QColor(255, 255, 255, 190), std::max(1.0, s * 0.08)));
            p.drawEllipse(c, s * 0.3, s * 0.3);
            p.drawEllipse(c + QPointF(s * 0.5, -s * 0.6), s * 0.18, s * 0.18);
            return;
        case Detail::Pebble:
            p.setBrush(under.darker(uniform(rng, 0, 1) < 0.5 ? 140 : 120));
            p.drawEllipse(c, s * 0.4, s * 0.25);
            p.setBrush(under.lighter(120));
            p.drawEllipse(c + QPointF(s * 0.6, s * 0.3), s * 0.2, s * 0.14);
            return;
        case Detail::Star:
            p.setBrush(QColor(255, 250, 210));
            p.drawEllipse(c, s * 0.2, s * 0.2);
            p.drawEllipse(c + QPointF(s * 0.8, -s * 0.5), s * 0.11, s * 0.11);
            return;
        case Detail::TileDot: {
            // A patterned tile: a little coloured diamond.
            static const QColor tiles[] = {QColor(0x4D, 0xB6, 0xAC), QColor(0xFF, 0xA7, 0x26),
                                           QColor(0x64, 0xB5, 0xF6), QColor(0xE5, 0x73, 0x73)};
            p.setBrush(tiles[std::uniform_int_distribution<int>(0, 3)(rng)]);
            QPolygonF diamond;
            diamond << c + QPointF(0, -s * 0.35) << c + QPointF(s * 0.35, 0) << c + QPointF(0, s * 0.35)
                    << c + QPointF(-s * 0.35, 0);
            p.drawPolygon(diamond);
            return;
        }
        case Detail::WoodKnot:
            p.setBrush(Qt::NoBrush);
            p.setPen(QPen(QColor(0x6D, 0x41, 0x1E), std::max(1.0, s * 0.08)));
            p.drawEllipse(c, s * 0.35, s * 0.18);
            p.drawEllipse(c, s * 0.18, s * 0.08);
            return;
        case Detail::RoadMark:
            if (uniform(rng, 0, 1) < 0.5) {
                p.setBrush(QColor(0xBD, 0xBD, 0xBD));  // a drain cover
                p.drawEllipse(c, s * 0.35, s * 0.35);
                p.setPen(QPen(QColor(0x42, 0x42, 0x42), std::max(1.0, s * 0.08)));
                p.drawLine(c + QPointF(-s * 0.25, 0), c + QPointF(s * 0.25, 0));
                p.drawLine(c + QPointF(0, -s * 0.25), c + QPointF(0, s * 0.25));
            } else {
                p.setBrush(QColor(0xFF, 0xD5, 0x4F));  // a painted arrow
                QPolygonF arrow;
                arrow << c + QPointF(-s * 0.5, -s * 0.08) << c + QPointF(s * 0.2, -s * 0.08)
                      << c + QPointF(s * 0.2, -s * 0.25) << c + QPointF(s * 0.5, 0)
                      << c + QPointF(s * 0.2, s * 0.25) << c + QPointF(s * 0.2, s * 0.08)
                      << c + QPointF(-s * 0.5, s * 0.08);
                p.drawPolygon(arrow);
            }
            return;
    }
}

// Adds detail where the painted place is still plain: every cell of a grid finer than the hardest
// cut whose brightness hardly varies gets a small thing that fits its colour, so every piece has
// something of its own to match by.
void enrich(QImage& image, Place place, Rng& rng) {
    const int cols = 16, rows = 12;
    const double cw = double(image.width()) / cols, ch = double(image.height()) / rows;
    struct Spot {
        QPointF at;
        Detail kind;
        QColor under;
    };
    std::vector<Spot> spots;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const QRect cell(int(c * cw), int(r * ch), int(cw), int(ch));
            double sum = 0, sq = 0;
            int n = 0;
            const int step = std::max(1, int(cw / 12));
            for (int y = cell.top(); y <= cell.bottom() && y < image.height(); y += step)
                for (int x = cell.left(); x <= cell.right() && x < image.width(); x += step) {
                    const double g = qGray(image.pixel(x, y));
                    sum += g;
                    sq += g * g;
                    ++n;
                }
            const double spread = std::sqrt(std::max(0.0, sq / n - (sum / n) * (sum / n)));
            if (spread >= 16) continue;
            const QPointF at(cell.left() + uniform(rng, 0.2, 0.8) * cw,
                             cell.top() + uniform(rng, 0.25, 0.75) * ch);
            spots.push_back({at, detailAt(place, at.y() / image.height()), image.pixelColor(at.toPoint())});
        }
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const Spot& spot : spots)
        detail(p, spot.at, std::min(cw, ch) * uniform(rng, 0.4, 0.65), spot.kind, spot.under, rng);
}

}  // namespace

void drawScenePlace(QPainter& p, const QRectF& r, int which, unsigned seed) {
    static constexpr Place kCalm[kScenePlaces] = {Place::Farm,  Place::Sea,    Place::Park,
                                                  Place::Beach, Place::Forest, Place::Night};
    Rng rng(seed);
    p.save();
    p.setClipRect(r);
    drawPlace(p, r, kCalm[((which % kScenePlaces) + kScenePlaces) % kScenePlaces], rng);
    p.restore();
}

int jigsawPictureCount() { return static_cast<int>(scenes().size()); }

QStringList jigsawPictureParts(int index) {
    QStringList names;
    for (const Placed& item : scenes().at(static_cast<size_t>(index)).items)
        names << QString::fromUtf8(item.picture);
    return names;
}

QString jigsawPictureName(int index) {
    return QString::fromUtf8(scenes()[static_cast<size_t>(index % jigsawPictureCount())].hanzi);
}

QString jigsawPicturePinyin(int index) {
    return QString::fromUtf8(scenes()[static_cast<size_t>(index % jigsawPictureCount())].pinyin);
}

QImage jigsawPicture(int index, QSize pixels, QString* error) {
    index %= jigsawPictureCount();
    const Scene& scene = scenes()[static_cast<size_t>(index)];
    QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::white);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF r(QPointF(0, 0), QSizeF(pixels));
    Rng rng(1000u + static_cast<unsigned>(index));
    drawPlace(p, r, scene.place, rng);
    p.end();
    enrich(out, scene.place, rng);
    p.begin(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const Placed& it : scene.items) {
        const int side = static_cast<int>(it.size * r.width());
        const QPixmap pic = kit::picture(QString::fromLatin1(it.picture), side, 1.0);
        if (pic.isNull()) {
            if (error) {
                *error = kit::pictures::problem();
                if (error->isEmpty()) *error = QStringLiteral("内容文件损坏：noto/pictures.dat");
            }
            return {};
        }
        p.drawPixmap(QPointF(it.x * r.width() - side / 2.0, it.y * r.height() - side / 2.0), pic);
    }
    return out;
}

}  // namespace zlkfs
