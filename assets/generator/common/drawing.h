// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>

// Shapes and effects for friendly, anti-aliased artwork. Every function draws with the painter's
// current transform; none of them leaves the painter's state changed.
namespace gen {

// A transparent ARGB32 canvas (premultiplied) of the given size.
QImage canvas(int width, int height);

// A painter on `image` with anti-aliasing and smooth pixmap transforms turned on.
void beginPainting(QPainter& painter, QImage& image);

// Shapes.
QPainterPath roundedRect(const QRectF& r, double radius);
QPainterPath pill(const QRectF& r);
// A puffy cloud filling `r`: a flat-bottomed row of `bumps` overlapping circles on top.
QPainterPath cloud(const QRectF& r, int bumps = 4);
// A five-pointed star centred at c; inner/outer radius ratio `pinch`.
QPainterPath star(QPointF c, double outerRadius, double pinch = 0.5, double rotationDeg = -90);
QPainterPath heart(const QRectF& r);

// Blurs an ARGB32 image in place (three box passes, close to a Gaussian of sigma ~ radius/2).
void blur(QImage& image, int radius);

// A blurred copy of `path` filled with `color`, drawn shifted by `offset`: a soft drop shadow.
void drawSoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int blurRadius,
                    const QColor& color);

// A soft halo around `path` (the path's own area included): the glow of a lit item.
void drawGlow(QPainter& p, const QPainterPath& path, int spread, const QColor& color);

// A four-pointed twinkle of the given radius: the sparkle on lit items.
void drawSparkle(QPainter& p, QPointF c, double radius, const QColor& color);

// How a badge looks: its main colour, and whether it is lit (pointer over it).
enum class Lit { No, Yes };
struct BadgeStyle {
    QColor base;
    Lit lit = Lit::No;
    double rimWidth = 3.0;
    int shadowBlur = 3;
    QPointF shadowOffset{0, 2};
};

// A glossy sticker-like badge in the shape of `path`: drop shadow, body gradient, white rim,
// dark outer line and a gloss on the top half. Lit badges are brighter, with a warm glow rim.
// The caller leaves room around `path` for the shadow and the glow (about 4 px).
void drawBadge(QPainter& p, const QPainterPath& path, const BadgeStyle& style);

// A glossy round "button" disc for an icon motif, at c with radius r.
void drawDisc(QPainter& p, QPointF c, double r, const QColor& base);

}  // namespace gen
