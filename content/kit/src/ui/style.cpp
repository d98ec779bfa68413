// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/style.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainterPath>
#include <algorithm>
#include <array>

namespace kit::style {

QColor bright(int index) {
    // Picked to stay distinct from one another and readable under white captions.
    static const std::array<QColor, 8> colours{QColor(0xEF, 0x53, 0x50), QColor(0xFF, 0x98, 0x00),
                                               QColor(0xFD, 0xC0, 0x2F), QColor(0x66, 0xBB, 0x6A),
                                               QColor(0x26, 0xA6, 0x9A), QColor(0x42, 0xA5, 0xF5),
                                               QColor(0x7E, 0x57, 0xC2), QColor(0xEC, 0x40, 0x7A)};
    const int n = static_cast<int>(colours.size());
    return colours[((index % n) + n) % n];
}

QFont font(int pixelSize, bool bold) {
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont kaiFont(int pixelSize) {
    QFont f(QStringLiteral("AR PL UKai CN"));
    f.setFamilies({QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Sans CJK SC")});
    f.setPixelSize(std::max(1, pixelSize));
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont latinFont(int pixelSize, bool bold) {
    // Andika is drawn for children learning to read: a single-storey ɑ and g as schools print them in
    // pinyin and English, and every tone-marked vowel (ǎ ǘ ǚ …) in the same design. The CJK face
    // stands in where it is missing.
    QFont f(QStringLiteral("Andika"));
    f.setFamilies(
        {QStringLiteral("Andika"), QStringLiteral("Noto Sans CJK SC"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void drawFourLineGrid(QPainter& p, const QRectF& rect) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal step = rect.height() / 3.0;
    for (int i = 0; i < 4; ++i) {
        const qreal y = rect.top() + i * step;
        // Schools print the third line (the base line) in red; the others in light blue.
        QPen pen(i == 2 ? QColor(0xE5, 0x73, 0x73) : QColor(0x90, 0xCA, 0xF9),
                 std::max<qreal>(1.0, step / 40));
        p.setPen(pen);
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    p.restore();
}

void drawTianGrid(QPainter& p, const QRectF& rect) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = std::max<qreal>(1.5, rect.width() / 80);
    p.setBrush(Qt::white);
    p.setPen(QPen(QColor(0xE5, 0x73, 0x73), w * 1.6));
    p.drawRect(rect);
    QPen dash(QColor(0xEF, 0x9A, 0x9A), w, Qt::DashLine);
    p.setPen(dash);
    const QPointF c = rect.center();
    p.drawLine(QPointF(rect.left(), c.y()), QPointF(rect.right(), c.y()));
    p.drawLine(QPointF(c.x(), rect.top()), QPointF(c.x(), rect.bottom()));
    p.restore();
}

namespace {

// Where drawRuby puts each character: one cell per character, wide enough for its syllable, centred
// at centres[i] from the left.
struct RubyLayout {
    QStringList units;
    std::vector<qreal> cells;
    std::vector<qreal> charWidths;
    std::vector<qreal> centres;
    qreal pinyinBand = 0;
    qreal gap = 0;
    qreal width = 0;   // from the first cell's left to the last cell's right
    qreal height = 0;  // the pinyin band and the characters, lit box included
};

RubyLayout layoutRuby(const QString& hanzi, const QStringList& pinyin, int charSize) {
    RubyLayout layout;
    const QFontMetricsF pyMetrics(latinFont(std::max(8, charSize * 2 / 5)));
    const QFontMetricsF hanMetrics(font(charSize));
    layout.pinyinBand = pyMetrics.height() * 1.05;
    layout.gap = charSize * 0.12;
    // Characters are read as units of one code point (or a surrogate pair for rare characters).
    for (int i = 0; i < hanzi.size(); ++i) {
        if (hanzi[i].isHighSurrogate() && i + 1 < hanzi.size()) {
            layout.units << hanzi.mid(i, 2);
            ++i;
        } else {
            layout.units << QString(hanzi[i]);
        }
    }
    std::vector<qreal> pyWidths;
    for (int i = 0; i < layout.units.size(); ++i) {
        const QString syllable = i < pinyin.size() ? pinyin[i] : QString();
        const bool isSpace = layout.units[i].trimmed().isEmpty();
        const qreal charWidth =
            isSpace ? charSize * 0.4
                    : std::max<qreal>(charSize, hanMetrics.horizontalAdvance(layout.units[i]));
        const qreal pyWidth = syllable.isEmpty() ? 0 : pyMetrics.horizontalAdvance(syllable);
        layout.charWidths.push_back(charWidth);
        pyWidths.push_back(pyWidth);
        layout.cells.push_back(std::max(charWidth, pyWidth));
        // Neighbours stand as far apart as their characters need, or their syllables: a long
        // syllable ("zhuàng") reaches over the room a short one beside it leaves, so it does not push
        // its character away from the others (认识形 状) unless both syllables are long.
        if (i == 0) {
            layout.centres.push_back(layout.cells[0] / 2);
        } else {
            const qreal characters = (layout.charWidths[i - 1] + charWidth) / 2;
            const qreal syllables = (pyWidths[i - 1] + pyWidth) / 2;
            layout.centres.push_back(layout.centres.back() + std::max(characters, syllables) + layout.gap);
        }
    }
    if (!layout.centres.empty()) layout.width = layout.centres.back() + layout.cells.back() / 2;
    layout.height = layout.pinyinBand + charSize * 1.15;
    return layout;
}

}  // namespace

QSizeF rubySize(const QString& hanzi, const QStringList& pinyin, int charSize) {
    const RubyLayout layout = layoutRuby(hanzi, pinyin, charSize);
    return {layout.width, layout.height};
}

std::vector<QRectF> drawRuby(QPainter& p, const QPointF& topLeft, const QString& hanzi,
                             const QStringList& pinyin, int charSize, int litFrom, int litTo) {
    std::vector<QRectF> rects;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const RubyLayout layout = layoutRuby(hanzi, pinyin, charSize);
    const QFont hanFont = font(charSize);
    const QFont pyFont = latinFont(std::max(8, charSize * 2 / 5));
    const qreal pinyinBand = layout.pinyinBand;
    const qreal gap = layout.gap;
    const QColor ink = p.pen().color().alpha() > 0 && p.pen().style() != Qt::NoPen ? p.pen().color() : kInk;

    const qreal charTop = topLeft.y() + pinyinBand;
    for (int i = 0; i < layout.units.size(); ++i) {
        const QString syllable = i < pinyin.size() ? pinyin[i] : QString();
        const qreal charWidth = layout.charWidths[i];
        const qreal cell = layout.cells[i];
        const qreal x = topLeft.x() + layout.centres[i] - cell / 2;
        const QRectF charRect(x + (cell - charWidth) / 2, charTop, charWidth, charSize * 1.1);
        const bool lit = i >= litFrom && i < litTo;
        if (lit) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0xFF, 0xE0, 0x82));
            p.drawRoundedRect(
                QRectF(x - gap / 3, topLeft.y(), cell + gap * 2 / 3, pinyinBand + charSize * 1.15),
                charSize * 0.15, charSize * 0.15);
        }
        const QColor colour = lit ? QColor(0xD8, 0x43, 0x15) : ink;
        if (!syllable.isEmpty()) {
            p.setFont(pyFont);
            p.setPen(colour);
            p.drawText(QRectF(x - gap, topLeft.y(), cell + 2 * gap, pinyinBand),
                       Qt::AlignHCenter | Qt::AlignBottom, syllable);
        }
        p.setFont(hanFont);
        p.setPen(colour);
        p.drawText(charRect, Qt::AlignCenter, layout.units[i]);
        rects.push_back(charRect);
    }
    p.restore();
    return rects;
}

std::vector<QRectF> drawRubyIn(QPainter& p, const QRectF& box, const QString& hanzi,
                               const QStringList& pinyin, int maxCharSize, int litFrom, int litTo) {
    int size = maxCharSize;
    QSizeF need = rubySize(hanzi, pinyin, size);
    while (size > 8 && (need.width() > box.width() || need.height() > box.height())) {
        need = rubySize(hanzi, pinyin, --size);
    }
    const QPointF topLeft(box.center().x() - need.width() / 2, box.center().y() - need.height() / 2);
    return drawRuby(p, topLeft, hanzi, pinyin, size, litFrom, litTo);
}

void drawPanel(QPainter& p, const QRectF& rect, const QColor& fill, qreal radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // A soft shadow under the panel, then the panel with a gentle top-to-bottom shade.
    p.setPen(Qt::NoPen);
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 10 * (4 - i)));
        p.drawRoundedRect(rect.translated(0, i * 1.5).adjusted(-i * 0.5, 0, i * 0.5, i * 0.5), radius,
                          radius);
    }
    QLinearGradient shade(rect.topLeft(), rect.bottomLeft());
    shade.setColorAt(0, fill.lighter(108));
    shade.setColorAt(1, fill.darker(104));
    p.setBrush(shade);
    p.setPen(QPen(fill.darker(118), std::max<qreal>(1.0, radius / 12)));
    p.drawRoundedRect(rect, radius, radius);
    p.restore();
}

}  // namespace kit::style
