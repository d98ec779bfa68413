// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

// Drawing pieces of the full-window pictures: sky, hills, clouds, a smiling sun, flowers, balloons,
// and lettering with a thick outline that stays readable over a busy scene.
namespace scenes {

// The faces used for lettering, loaded from their files so that the pictures do not depend on what
// the machine's font configuration happens to prefer.
struct Faces {
    QString sans;   // bold sans serif with Chinese characters
    QString serif;  // bold serif with Chinese characters
    QString brush;  // brush-written characters, for the classics
    QString round;  // a round geometric Latin face for the program's name
};

// Loads the faces; returns false (after printing which file failed) when a face cannot be loaded.
bool loadFaces(Faces& faces);
const Faces& faces();

QFont font(const QString& family, double pixelSize, int weight = QFont::Bold);

// A fresh opaque canvas of the given size, filled white.
QImage canvas(int width, int height);

// Painter set up for smooth shapes and text.
void prepare(QPainter& p);

// Writes `image` as a baseline JPEG with three components, then reads the header back and checks
// the frame type, the component count and the size. Returns false with a message on any mismatch.
bool writeBaselineJpeg(const QImage& image, const QString& path, int quality);

// Lettering: `text` is laid out with its baseline-left corner at `origin`; it is drawn as a soft
// shadow, an outline of width `outline` and a fill. Returns the path's bounding box.
struct LetterStyle {
    QFont font;
    QBrush fill;
    QColor outline = Qt::white;
    double outlineWidth = 6;
    QColor shadow = QColor(0, 0, 0, 70);
    QPointF shadowOffset{3, 4};
};
QRectF letter(QPainter& p, const QString& text, QPointF origin, const LetterStyle& style);

// Width of `text` in `font`, for centring lettering.
double textWidth(const QFont& font, const QString& text);

// Lettering centred horizontally on `centreX` with baseline `baseline`.
QRectF letterCentred(QPainter& p, const QString& text, double centreX, double baseline,
                     const LetterStyle& style);

// Vertical gradient over the whole rectangle.
void verticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom);

// A fluffy cloud whose bounding box is roughly `box`.
void cloud(QPainter& p, const QRectF& box, const QColor& colour = QColor(255, 255, 255, 235));

// A sun with rays and a smiling face, centred at `c` with disc radius `r`.
void smilingSun(QPainter& p, QPointF c, double r);

// A rolling hill: the area under a sine-like crest from x0 to x1 with its top at `crest`.
void hill(QPainter& p, double x0, double x1, double crest, double bottom, const QColor& colour);

// A five-petal flower on a short stem; `c` is the flower's centre.
void flower(QPainter& p, QPointF c, double r, const QColor& petals, bool stem = true);

// A balloon with its string, centred at `c`, radius `r`.
void balloon(QPainter& p, QPointF c, double r, const QColor& colour, double stringLength = 60);

// A five-pointed star centred at `c`.
void star(QPainter& p, QPointF c, double outer, double inner, const QColor& colour, double rotation = 0);

// A rainbow arc centred at `c` from the outer radius inwards, one band per colour.
void rainbow(QPainter& p, QPointF c, double outer, double band, int alpha = 255);

// A soft rounded card: a light translucent fill with a faint border and a gentle shadow.
void softPanel(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& border);

// A round exit button with a white cross, centred at `c`, for the window's exit hot spot.
void exitButton(QPainter& p, QPointF c, double r);

// Blends the whole image towards `colour` by `amount` (0..1); used for washed-out variants.
void wash(QImage& image, const QColor& colour, double amount);

// Scatters small translucent dots and sparkles from a fixed seed, for texture.
void sparkles(QPainter& p, const QRectF& area, int count, unsigned seed, const QColor& colour);

}  // namespace scenes
