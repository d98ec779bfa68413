// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

// Chinese and Latin lettering for the artwork. The CJK fonts are loaded by file, so the result does
// not depend on what fontconfig calls them on the machine that runs the generator.
namespace gen {

// Loads the Noto CJK fonts (sans and serif, regular and bold) from /usr/share/fonts/opentype/noto.
// Needs a QGuiApplication. Returns false, naming the missing file on stderr, when one cannot be loaded.
bool loadFonts();

enum class Face { Sans, Serif };

// The CJK font at a pixel size; `weight` is a QFont weight (Bold by default: children's lettering).
QFont cjkFont(Face face, double pixelSize, QFont::Weight weight = QFont::Bold);

// The outline of `text` scaled to fit inside `box` (never larger than the font's own size would
// give, and at most `maxScale` when the text is small) and aligned in it.
QPainterPath fittedText(const QString& text, const QFont& font, const QRectF& box,
                        Qt::Alignment align = Qt::AlignCenter, double maxScale = 1.0);

struct LetteringStyle {
    QColor fill{255, 255, 255};
    QColor fillBottom;  // when valid, the fill runs from `fill` at the top to this at the bottom
    QColor outline{60, 40, 30};
    double outlineWidth = 3.0;
    QColor shadow{0, 0, 0, 90};
    QPointF shadowOffset{0, 1.5};
    int shadowBlur = 2;
};

// Draws the lettering `path` as a sticker: soft shadow, thick rounded outline, then the fill.
void drawLettering(QPainter& p, const QPainterPath& path, const LetteringStyle& style);

// fittedText + drawLettering in one call; returns the drawn outline's bounding box.
QRectF letter(QPainter& p, const QString& text, const QFont& font, const QRectF& box,
              const LetteringStyle& style, Qt::Alignment align = Qt::AlignCenter);

}  // namespace gen
