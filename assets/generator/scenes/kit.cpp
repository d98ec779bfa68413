// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/kit.h"

#include "common/image_files.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cstdio>
#include <random>

namespace scenes {

namespace {

Faces g_faces;

QString loadFace(const char* file, const char* preferredFamily) {
    int id = QFontDatabase::addApplicationFont(QString::fromUtf8(file));
    if (id < 0) {
        std::fprintf(stderr, "Failed loading font %s\n", file);
        return {};
    }
    // A collection file brings several families (one per region); pick the one named, else the first.
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    for (const QString& f : families)
        if (f == QString::fromUtf8(preferredFamily)) return f;
    return families.isEmpty() ? QString() : families.first();
}

// Walks the JPEG marker segments up to the first start-of-frame and reports what it says.
struct JpegFrame {
    int marker = 0;
    int width = 0;
    int height = 0;
    int components = 0;
};

JpegFrame readFrame(const QByteArray& b) {
    JpegFrame f;
    auto u8 = [&b](qsizetype i) { return i < b.size() ? int(quint8(b[i])) : -1; };
    if (u8(0) != 0xFF || u8(1) != 0xD8) return f;
    qsizetype i = 2;
    while (i + 4 < b.size()) {
        if (u8(i) != 0xFF) return f;
        int marker = u8(i + 1);
        int length = (u8(i + 2) << 8) | u8(i + 3);
        bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            f.marker = marker;
            f.height = (u8(i + 5) << 8) | u8(i + 6);
            f.width = (u8(i + 7) << 8) | u8(i + 8);
            f.components = u8(i + 9);
            return f;
        }
        i += 2 + length;
    }
    return f;
}

}  // namespace

bool loadFaces(Faces& f) {
    f.sans = loadFace("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", "Noto Sans CJK SC");
    f.serif = loadFace("/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc", "Noto Serif CJK SC");
    f.brush = loadFace("/usr/share/fonts/truetype/arphic/ukai.ttc", "AR PL UKai CN");
    f.round = loadFace("/usr/share/fonts/opentype/urw-base35/URWGothic-Demi.otf", "URW Gothic");
    // The brush face is a nicety; the classics fall back to the serif face without it.
    if (f.brush.isEmpty()) f.brush = f.serif;
    if (f.round.isEmpty()) f.round = f.sans;
    g_faces = f;
    return !f.sans.isEmpty() && !f.serif.isEmpty();
}

const Faces& faces() { return g_faces; }

QFont font(const QString& family, double pixelSize, int weight) {
    QFont f(family);
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(QFont::Weight(weight));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QImage canvas(int width, int height) {
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(Qt::white);
    return img;
}

void prepare(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

bool writeBaselineJpeg(const QImage& image, const QString& path, int quality) {
    if (!gen::writeJpeg(image, path, quality)) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Failed reading back %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    const JpegFrame f = readFrame(bytes);
    if (f.marker != 0xC0 || f.components != 3 || f.width != image.width() || f.height != image.height()) {
        std::fprintf(stderr, "Unexpected JPEG frame in %s: marker %X, %d components, %dx%d\n",
                     qPrintable(path), f.marker, f.components, f.width, f.height);
        return false;
    }
    std::printf("%s %lld bytes\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

QRectF letter(QPainter& p, const QString& text, QPointF origin, const LetterStyle& s) {
    QPainterPath path;
    path.addText(origin, s.font, text);
    p.save();
    p.setBrush(Qt::NoBrush);
    if (s.shadow.alpha() > 0) {
        // A wide soft shadow made of a few widening strokes reads as depth without a blur pass.
        for (int i = 3; i >= 1; --i) {
            QColor c = s.shadow;
            c.setAlphaF(s.shadow.alphaF() / 2.0);
            p.setPen(QPen(c, s.outlineWidth + 2.0 * i, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(path.translated(s.shadowOffset));
        }
    }
    if (s.outlineWidth > 0) {
        p.setPen(QPen(s.outline, s.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(s.fill);
    p.drawPath(path);
    p.restore();
    return path.boundingRect();
}

double textWidth(const QFont& f, const QString& text) {
    QPainterPath path;
    path.addText(QPointF(0, 0), f, text);
    return path.boundingRect().right();
}

QRectF letterCentred(QPainter& p, const QString& text, double centreX, double baseline,
                     const LetterStyle& s) {
    QPainterPath path;
    path.addText(QPointF(0, 0), s.font, text);
    const QRectF box = path.boundingRect();
    return letter(p, text, QPointF(centreX - box.center().x(), baseline), s);
}

void verticalGradient(QPainter& p, const QRectF& r, const QColor& top, const QColor& bottom) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(r, g);
}

void cloud(QPainter& p, const QRectF& b, const QColor& colour) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    const double w = b.width(), h = b.height();
    path.addRoundedRect(QRectF(b.left(), b.top() + h * 0.45, w, h * 0.55), h * 0.27, h * 0.27);
    path.addEllipse(QRectF(b.left() + w * 0.12, b.top() + h * 0.22, w * 0.36, h * 0.62));
    path.addEllipse(QRectF(b.left() + w * 0.34, b.top(), w * 0.40, h * 0.80));
    path.addEllipse(QRectF(b.left() + w * 0.58, b.top() + h * 0.26, w * 0.30, h * 0.56));
    path = path.simplified();
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 210, colour.alpha() / 4));
    p.drawPath(path.translated(0, h * 0.08));
    QLinearGradient g(b.topLeft(), b.bottomLeft());
    g.setColorAt(0, colour);
    QColor under = colour;
    under.setRgb(qMax(0, colour.red() - 18), qMax(0, colour.green() - 10), colour.blue(), colour.alpha());
    g.setColorAt(1, under);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void smilingSun(QPainter& p, QPointF c, double r) {
    p.save();
    p.translate(c);
    // Glow.
    QRadialGradient glow(QPointF(0, 0), r * 2.2);
    glow.setColorAt(0, QColor(255, 240, 150, 160));
    glow.setColorAt(1, QColor(255, 240, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(0, 0), r * 2.2, r * 2.2);
    // Rays: rounded triangles around the disc.
    p.setBrush(QColor(255, 176, 40));
    for (int i = 0; i < 12; ++i) {
        p.save();
        p.rotate(i * 30.0);
        QPainterPath ray;
        ray.moveTo(-r * 0.22, -r * 1.02);
        ray.lineTo(0, -r * 1.55);
        ray.lineTo(r * 0.22, -r * 1.02);
        ray.closeSubpath();
        p.drawPath(ray);
        p.restore();
    }
    QRadialGradient disc(QPointF(-r * 0.3, -r * 0.35), r * 1.3);
    disc.setColorAt(0, QColor(255, 246, 150));
    disc.setColorAt(0.7, QColor(255, 214, 64));
    disc.setColorAt(1, QColor(255, 176, 40));
    p.setBrush(disc);
    p.setPen(QPen(QColor(240, 150, 30), r * 0.06));
    p.drawEllipse(QPointF(0, 0), r, r);
    // Face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 130, 110, 150));
    p.drawEllipse(QPointF(-r * 0.55, r * 0.2), r * 0.18, r * 0.12);
    p.drawEllipse(QPointF(r * 0.55, r * 0.2), r * 0.18, r * 0.12);
    p.setBrush(QColor(90, 50, 20));
    p.drawEllipse(QPointF(-r * 0.33, -r * 0.15), r * 0.1, r * 0.14);
    p.drawEllipse(QPointF(r * 0.33, -r * 0.15), r * 0.1, r * 0.14);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(90, 50, 20), r * 0.09, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(-r * 0.4, -r * 0.2, r * 0.8, r * 0.7), 200 * 16, 140 * 16);
    p.restore();
}

void hill(QPainter& p, double x0, double x1, double crest, double bottom, const QColor& colour) {
    QPainterPath path;
    const double w = x1 - x0;
    path.moveTo(x0, bottom);
    path.lineTo(x0, crest + (bottom - crest) * 0.35);
    path.cubicTo(x0 + w * 0.25, crest, x0 + w * 0.75, crest, x1, crest + (bottom - crest) * 0.35);
    path.lineTo(x1, bottom);
    path.closeSubpath();
    QLinearGradient g(0, crest, 0, bottom);
    g.setColorAt(0, colour.lighter(112));
    g.setColorAt(1, colour.darker(112));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    p.restore();
}

void flower(QPainter& p, QPointF c, double r, const QColor& petals, bool stem) {
    p.save();
    if (stem) {
        p.setPen(QPen(QColor(60, 150, 60), qMax(1.5, r * 0.22), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(c, c + QPointF(0, r * 2.6));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(80, 170, 70));
        p.drawEllipse(QRectF(c.x(), c.y() + r * 1.4, r * 1.1, r * 0.55));
    }
    p.translate(c);
    p.setPen(QPen(petals.darker(125), qMax(0.8, r * 0.06)));
    p.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        p.save();
        p.rotate(i * 72.0);
        p.drawEllipse(QPointF(0, -r * 0.62), r * 0.45, r * 0.58);
        p.restore();
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 214, 60));
    p.drawEllipse(QPointF(0, 0), r * 0.38, r * 0.38);
    p.restore();
}

void balloon(QPainter& p, QPointF c, double r, const QColor& colour, double stringLength) {
    p.save();
    p.setPen(QPen(QColor(110, 110, 110), 1.4));
    QPainterPath string;
    string.moveTo(c + QPointF(0, r * 1.18));
    string.cubicTo(c + QPointF(-r * 0.4, r * 1.18 + stringLength * 0.35),
                   c + QPointF(r * 0.4, r * 1.18 + stringLength * 0.65),
                   c + QPointF(0, r * 1.18 + stringLength));
    p.setBrush(Qt::NoBrush);
    p.drawPath(string);
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.4);
    g.setColorAt(0, colour.lighter(150));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, colour.darker(125));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QRectF(c.x() - r, c.y() - r * 1.15, r * 2, r * 2.3));
    QPainterPath knot;
    knot.moveTo(c + QPointF(0, r * 1.1));
    knot.lineTo(c + QPointF(-r * 0.15, r * 1.3));
    knot.lineTo(c + QPointF(r * 0.15, r * 1.3));
    knot.closeSubpath();
    p.setBrush(colour.darker(120));
    p.drawPath(knot);
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawEllipse(QRectF(c.x() - r * 0.6, c.y() - r * 0.8, r * 0.32, r * 0.5));
    p.restore();
}

void star(QPainter& p, QPointF c, double outer, double inner, const QColor& colour, double rotation) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        double a = qDegreesToRadians(rotation - 90.0 + i * 36.0);
        double rad = (i % 2 == 0) ? outer : inner;
        QPointF pt = c + QPointF(std::cos(a) * rad, std::sin(a) * rad);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    p.save();
    p.setPen(QPen(colour.darker(125), qMax(1.0, outer * 0.08), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(path);
    p.restore();
}

void rainbow(QPainter& p, QPointF c, double outer, double band, int alpha) {
    static const QColor bands[7] = {{236, 64, 64},  {250, 146, 40}, {252, 216, 48}, {96, 196, 72},
                                    {48, 156, 236}, {84, 96, 210},  {168, 88, 210}};
    p.save();
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 7; ++i) {
        QColor col = bands[i];
        col.setAlpha(alpha);
        double rad = outer - band * (i + 0.5);
        p.setPen(QPen(col, band + 0.6, Qt::SolidLine, Qt::FlatCap));
        p.drawArc(QRectF(c.x() - rad, c.y() - rad, rad * 2, rad * 2), 0, 180 * 16);
    }
    p.restore();
}

void softPanel(QPainter& p, const QRectF& r, double radius, const QColor& fill, const QColor& border) {
    p.save();
    p.setPen(Qt::NoPen);
    for (int i = 4; i >= 1; --i) {
        p.setBrush(QColor(40, 60, 90, 10));
        p.drawRoundedRect(r.adjusted(-i, -i + 3, i, i + 3), radius + i, radius + i);
    }
    p.setBrush(fill);
    p.setPen(QPen(border, 3));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void exitButton(QPainter& p, QPointF c, double r) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(1.5, 3), r + 1, r + 1);
    p.setBrush(Qt::white);
    p.drawEllipse(c, r + 3, r + 3);
    QRadialGradient g(c + QPointF(-r * 0.3, -r * 0.4), r * 1.5);
    g.setColorAt(0, QColor(255, 130, 110));
    g.setColorAt(0.6, QColor(236, 60, 50));
    g.setColorAt(1, QColor(190, 30, 30));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawEllipse(QRectF(c.x() - r * 0.62, c.y() - r * 0.82, r * 1.24, r * 0.6));
    const double k = r * 0.42;
    p.setPen(QPen(QColor(140, 20, 20, 120), r * 0.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-k, -k + 1.5), c + QPointF(k, k + 1.5));
    p.drawLine(c + QPointF(k, -k + 1.5), c + QPointF(-k, k + 1.5));
    p.setPen(QPen(Qt::white, r * 0.26, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-k, -k), c + QPointF(k, k));
    p.drawLine(c + QPointF(k, -k), c + QPointF(-k, k));
    p.restore();
}

void wash(QImage& image, const QColor& colour, double amount) {
    QPainter p(&image);
    QColor c = colour;
    c.setAlphaF(amount);
    p.fillRect(image.rect(), c);
}

void sparkles(QPainter& p, const QRectF& area, int count, unsigned seed, const QColor& colour) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> x(area.left(), area.right());
    std::uniform_real_distribution<double> y(area.top(), area.bottom());
    std::uniform_real_distribution<double> size(1.5, 4.5);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (int i = 0; i < count; ++i) {
        double s = size(rng);
        p.drawEllipse(QPointF(x(rng), y(rng)), s, s);
    }
    p.restore();
}

}  // namespace scenes
