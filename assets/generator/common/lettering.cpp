// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/lettering.h"

#include "common/drawing.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cstdio>

namespace gen {

namespace {

const char* const kFontDir = "/usr/share/fonts/opentype/noto/";
QString g_sansFamily = QStringLiteral("Noto Sans CJK SC");
QString g_serifFamily = QStringLiteral("Noto Serif CJK SC");

// A .ttc holds the SC, TC, JP, KR ... faces; pick the Simplified Chinese one by name.
QString pickFamily(const QStringList& families, const QString& wanted) {
    for (const QString& f : families)
        if (f == wanted) return f;
    for (const QString& f : families)
        if (f.endsWith(QLatin1String(" SC"))) return f;
    return families.value(0, wanted);
}

}  // namespace

bool loadFonts() {
    static int loaded = -1;
    if (loaded >= 0) return loaded == 1;
    bool ok = true;
    const char* files[] = {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", "NotoSerifCJK-Regular.ttc",
                           "NotoSerifCJK-Bold.ttc"};
    for (const char* name : files) {
        QString path = QString::fromLatin1(kFontDir) + QString::fromLatin1(name);
        int id = QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            std::fprintf(stderr, "Failed loading font %s\n", qPrintable(path));
            ok = false;
            continue;
        }
        QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (QString::fromLatin1(name).startsWith(QLatin1String("NotoSans")))
            g_sansFamily = pickFamily(families, QStringLiteral("Noto Sans CJK SC"));
        else
            g_serifFamily = pickFamily(families, QStringLiteral("Noto Serif CJK SC"));
    }
    loaded = ok ? 1 : 0;
    return ok;
}

QFont cjkFont(Face face, double pixelSize, QFont::Weight weight) {
    QFont font(face == Face::Sans ? g_sansFamily : g_serifFamily);
    font.setPixelSize(std::max(1, int(pixelSize + 0.5)));
    font.setWeight(weight);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QPainterPath fittedText(const QString& text, const QFont& font, const QRectF& box, Qt::Alignment align,
                        double maxScale) {
    QPainterPath raw;
    raw.addText(0, 0, font, text);
    QRectF r = raw.boundingRect();
    if (r.isEmpty()) return raw;
    double scale = std::min(box.width() / r.width(), box.height() / r.height());
    scale = std::min(scale, maxScale);
    QTransform t;
    t.scale(scale, scale);
    QPainterPath scaled = t.map(raw);
    QRectF s = scaled.boundingRect();
    double x = box.left() - s.left();
    if (align & Qt::AlignHCenter) x += (box.width() - s.width()) / 2;
    if (align & Qt::AlignRight) x += box.width() - s.width();
    double y = box.top() - s.top();
    if (align & Qt::AlignVCenter) y += (box.height() - s.height()) / 2;
    if (align & Qt::AlignBottom) y += box.height() - s.height();
    return scaled.translated(x, y);
}

void drawLettering(QPainter& p, const QPainterPath& path, const LetteringStyle& style) {
    p.save();
    if (style.shadow.alpha() > 0) {
        QPainterPathStroker stroker;
        stroker.setWidth(style.outlineWidth * 2);
        stroker.setJoinStyle(Qt::RoundJoin);
        QPainterPath shadowShape = path.united(stroker.createStroke(path));
        drawSoftShadow(p, shadowShape, style.shadowOffset, style.shadowBlur, style.shadow);
    }
    if (style.outlineWidth > 0) {
        p.setPen(QPen(style.outline, style.outlineWidth * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(style.outline);
        p.drawPath(path);
    }
    p.setPen(Qt::NoPen);
    if (style.fillBottom.isValid()) {
        QRectF b = path.boundingRect();
        QLinearGradient g(b.topLeft(), b.bottomLeft());
        g.setColorAt(0, style.fill);
        g.setColorAt(1, style.fillBottom);
        p.setBrush(g);
    } else {
        p.setBrush(style.fill);
    }
    p.drawPath(path);
    p.restore();
}

QRectF letter(QPainter& p, const QString& text, const QFont& font, const QRectF& box,
              const LetteringStyle& style, Qt::Alignment align) {
    QPainterPath path = fittedText(text, font, box, align, 100.0);
    drawLettering(p, path, style);
    return path.boundingRect().adjusted(-style.outlineWidth, -style.outlineWidth, style.outlineWidth,
                                        style.outlineWidth);
}

}  // namespace gen
