// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/drawing.h"

#include "common/palette.h"

#include <QtMath>
#include <algorithm>
#include <vector>

namespace gen {

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void beginPainting(QPainter& painter, QImage& image) {
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

QPainterPath roundedRect(const QRectF& r, double radius) {
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    return path;
}

QPainterPath pill(const QRectF& r) {
    double radius = std::min(r.width(), r.height()) / 2;
    return roundedRect(r, radius);
}

QPainterPath cloud(const QRectF& r, int bumps) {
    QPainterPath path;
    // Winding fill, so overlapping bumps merge instead of cancelling out.
    path.setFillRule(Qt::WindingFill);
    double baseH = r.height() * 0.45;
    QRectF base(r.left(), r.bottom() - baseH, r.width(), baseH);
    path.addRoundedRect(base, baseH / 2, baseH / 2);
    double step = r.width() / (bumps + 1);
    for (int i = 0; i < bumps; ++i) {
        double cx = r.left() + step * (i + 1);
        // Middle bumps are taller, so the cloud has a crown.
        double mid = (bumps - 1) / 2.0;
        double t = bumps > 1 ? 1.0 - std::abs(i - mid) / (mid + 1) : 1.0;
        double radius = std::min(step * 0.85, r.height() * (0.28 + 0.22 * t));
        double cy = r.bottom() - baseH * 0.6 - radius * 0.6;
        cy = std::max(cy, r.top() + radius);
        path.addEllipse(QPointF(cx, cy), radius, radius);
    }
    return path.simplified();
}

QPainterPath star(QPointF c, double outerRadius, double pinch, double rotationDeg) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        double radius = (i % 2 == 0) ? outerRadius : outerRadius * pinch;
        double a = qDegreesToRadians(rotationDeg + i * 36.0);
        QPointF pt(c.x() + radius * std::cos(a), c.y() + radius * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

QPainterPath heart(const QRectF& r) {
    QPainterPath path;
    double w = r.width(), h = r.height();
    double x = r.left(), y = r.top();
    path.moveTo(x + w / 2, y + h);
    path.cubicTo(x + w * 0.05, y + h * 0.62, x - w * 0.05, y + h * 0.18, x + w * 0.27, y + h * 0.05);
    path.cubicTo(x + w * 0.42, y - h * 0.02, x + w * 0.5, y + h * 0.12, x + w / 2, y + h * 0.22);
    path.cubicTo(x + w * 0.5, y + h * 0.12, x + w * 0.58, y - h * 0.02, x + w * 0.73, y + h * 0.05);
    path.cubicTo(x + w * 1.05, y + h * 0.18, x + w * 0.95, y + h * 0.62, x + w / 2, y + h);
    path.closeSubpath();
    return path;
}

namespace {

// One horizontal or vertical box pass over premultiplied ARGB: a running sum per channel.
void boxPass(QImage& img, int radius, bool horizontal) {
    const int w = img.width(), h = img.height();
    const int lines = horizontal ? h : w;
    const int len = horizontal ? w : h;
    std::vector<uint32_t> line(len);
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> QRgb& {
            int x = horizontal ? i : l, y = horizontal ? l : i;
            return reinterpret_cast<QRgb*>(img.scanLine(y))[x];
        };
        for (int i = 0; i < len; ++i) line[i] = at(i);
        int sum[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= len) return;
            uint32_t v = line[i];
            sum[0] += sign * int(qAlpha(v));
            sum[1] += sign * int(qRed(v));
            sum[2] += sign * int(qGreen(v));
            sum[3] += sign * int(qBlue(v));
        };
        for (int i = -radius; i <= radius; ++i) add(i, 1);
        for (int i = 0; i < len; ++i) {
            at(i) = qRgba(sum[1] / window, sum[2] / window, sum[3] / window, sum[0] / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

}  // namespace

void blur(QImage& image, int radius) {
    if (radius <= 0) return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, r, true);
        boxPass(image, r, false);
    }
}

namespace {

// Renders `path` (filled with color, optionally stroked) into a padded layer, blurs it and draws it.
void drawBlurredPath(QPainter& p, const QPainterPath& path, QPointF offset, int blurRadius,
                     const QColor& color, double strokeWidth) {
    QRectF bounds = p.transform().map(path).boundingRect();
    int pad = blurRadius * 2 + int(strokeWidth) + 2;
    QRect area = bounds.toAlignedRect().adjusted(-pad, -pad, pad, pad);
    QImage layer = canvas(area.width(), area.height());
    {
        QPainter lp;
        beginPainting(lp, layer);
        lp.translate(-area.topLeft());
        lp.setTransform(p.transform(), true);
        lp.setPen(strokeWidth > 0 ? QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)
                                  : QPen(Qt::NoPen));
        lp.setBrush(color);
        lp.drawPath(path);
    }
    blur(layer, blurRadius);
    p.save();
    p.resetTransform();
    p.drawImage(QPointF(area.topLeft()) + offset, layer);
    p.restore();
}

}  // namespace

void drawSoftShadow(QPainter& p, const QPainterPath& path, QPointF offset, int blurRadius,
                    const QColor& color) {
    drawBlurredPath(p, path, offset, blurRadius, color, 0);
}

void drawGlow(QPainter& p, const QPainterPath& path, int spread, const QColor& color) {
    drawBlurredPath(p, path, QPointF(0, 0), spread, color, spread);
}

void drawSparkle(QPainter& p, QPointF c, double radius, const QColor& color) {
    p.save();
    QPainterPath path;
    double k = radius * 0.18;
    path.moveTo(c.x(), c.y() - radius);
    path.quadTo(c.x() + k, c.y() - k, c.x() + radius, c.y());
    path.quadTo(c.x() + k, c.y() + k, c.x(), c.y() + radius);
    path.quadTo(c.x() - k, c.y() + k, c.x() - radius, c.y());
    path.quadTo(c.x() - k, c.y() - k, c.x(), c.y() - radius);
    QRadialGradient g(c, radius);
    g.setColorAt(0, Qt::white);
    g.setColorAt(0.5, color);
    g.setColorAt(1, withAlpha(color, 160));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void drawBadge(QPainter& p, const QPainterPath& path, const BadgeStyle& style) {
    const bool lit = style.lit == Lit::Yes;
    const QRectF b = path.boundingRect();
    QColor base = lit ? shade(style.base, 0.08) : style.base;
    QColor outline = shade(style.base, -0.45);

    p.save();
    if (lit) {
        // Two halos: a wide warm one and a tight bright one, so the lit rim reads at a glance.
        drawGlow(p, path, 6, QColor(255, 214, 60, 255));
        drawGlow(p, path, 2, QColor(255, 250, 190, 255));
    } else
        drawSoftShadow(p, path, style.shadowOffset, style.shadowBlur, QColor(40, 30, 60, 120));

    // Body: light at the top, the full colour below, a little deeper at the bottom edge.
    QLinearGradient body(b.topLeft(), b.bottomLeft());
    body.setColorAt(0, shade(base, lit ? 0.4 : 0.3));
    body.setColorAt(0.45, base);
    body.setColorAt(1, shade(base, lit ? -0.12 : -0.2));
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    p.drawPath(path);

    // Gloss: the top half of the shape, washed with white that fades downwards.
    QPainterPath topHalf;
    topHalf.addRect(QRectF(b.left(), b.top(), b.width(), b.height() * 0.5));
    QPainterPath gloss = path.intersected(topHalf);
    QLinearGradient glossFill(b.topLeft(), QPointF(b.left(), b.top() + b.height() * 0.5));
    glossFill.setColorAt(0, QColor(255, 255, 255, lit ? 150 : 110));
    glossFill.setColorAt(1, QColor(255, 255, 255, 10));
    p.setBrush(glossFill);
    p.drawPath(gloss);

    // Rim: a white inner line and a dark outer line keep the badge readable on any background.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(lit ? QColor(255, 226, 90) : QColor(255, 255, 255, 230), style.rimWidth));
    p.drawPath(path);
    p.setPen(QPen(lit ? shade(style.base, -0.3) : outline, 1.2));
    p.drawPath(path);
    p.restore();
}

void drawDisc(QPainter& p, QPointF c, double r, const QColor& base) {
    p.save();
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.35), r * 1.3);
    g.setColorAt(0, shade(base, 0.55));
    g.setColorAt(0.6, base);
    g.setColorAt(1, shade(base, -0.25));
    p.setPen(QPen(Qt::white, std::max(1.5, r * 0.12)));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.restore();
}

}  // namespace gen
