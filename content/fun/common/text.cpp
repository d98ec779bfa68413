// SPDX-License-Identifier: GPL-3.0-or-later
#include "text.h"

#include <QFontMetricsF>
#include <algorithm>

#include <kit/style.h>

namespace ylzhs {

namespace {

const QString kClosing = QStringLiteral("，。！？、；：”’）》…」』,.!?;:)");
const QString kOpening = QStringLiteral("“‘（《「『(");
// Where the voice pauses inside a text: a line may end there rather than inside a phrase.
const QString kPauses = QStringLiteral("，。！？、；：,.!?;:");

// The kit's ruby cell: as wide as the character (at least the font size) or its syllable plus a gap,
// followed by a gap. Kept in step with kit::style::drawRuby, which draws each cell.
struct Metrics {
    QFontMetricsF han;
    QFontMetricsF py;
    qreal gap;
    qreal band;
    Metrics(int charSize)
        : han(kit::style::font(charSize)),
          py(kit::style::latinFont(std::max(8, charSize * 2 / 5))),
          gap(charSize * 0.12),
          band(py.height() * 1.05) {}
};

}  // namespace

bool isHan(const QString& ch) {
    if (ch.isEmpty()) return false;
    const uint c = ch.toUcs4().value(0);
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0x20000 && c <= 0x2FFFF) || (c >= 0xF900 && c <= 0xFAFF);
}

std::vector<Glyph> glyphs(const QString& text, const QString& pinyin, bool* mismatch) {
    const QStringList syllables = pinyin.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    std::vector<Glyph> out;
    int han = 0;
    for (int i = 0; i < text.size(); ++i) {
        Glyph g;
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            g.ch = text.mid(i, 2);
            ++i;
        } else {
            g.ch = QString(text[i]);
        }
        if (isHan(g.ch)) {
            g.han = han;
            g.py = syllables.value(han);
            ++han;
        }
        out.push_back(g);
    }
    if (mismatch) *mismatch = han != syllables.size();
    return out;
}

RubyLayout layoutRuby(const std::vector<Glyph>& glyphs, int charSize, bool withPinyin, qreal width) {
    const Metrics m(charSize);
    RubyLayout layout;
    layout.x.resize(glyphs.size());
    std::vector<qreal> cell(glyphs.size());
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const bool space = glyphs[i].ch.trimmed().isEmpty();
        const qreal charWidth =
            space ? charSize * 0.4 : std::max<qreal>(charSize, m.han.horizontalAdvance(glyphs[i].ch));
        const qreal pyWidth =
            withPinyin && !glyphs[i].py.isEmpty() ? m.py.horizontalAdvance(glyphs[i].py) + m.gap : 0;
        cell[i] = std::max(charWidth, pyWidth);
    }
    // Greedy breaking; a break that would start a line with closing punctuation (or end one with an
    // opening quote) moves one glyph earlier.
    int from = 0;
    const int n = static_cast<int>(glyphs.size());
    while (from < n) {
        qreal x = 0;
        int to = from;
        while (to < n && (to == from || x + cell[to] <= width)) {
            x += cell[to] + m.gap;
            ++to;
        }
        if (to < n) {
            int back = to;
            while (back > from + 1 &&
                   (kClosing.contains(glyphs[back].ch) || kOpening.contains(glyphs[back - 1].ch)))
                --back;
            to = back;
            // A line that would end inside a phrase (越用 | 越短小) ends at its last pause instead, as a
            // child reads it, unless that pause comes so early the line would look half empty.
            int pause = to;
            while (pause > from + 1 && !kPauses.contains(glyphs[pause - 1].ch)) --pause;
            while (pause < to && kClosing.contains(glyphs[pause].ch)) ++pause;
            if (pause > from + 1 && pause < to && (pause - from) * 10 >= (to - from) * 7) to = pause;
        }
        // A line never starts with a space.
        RubyLayout::Line line{from, to, 0};
        qreal lx = 0;
        for (int i = from; i < to; ++i) {
            layout.x[i] = lx;
            lx += cell[i] + m.gap;
        }
        line.width = std::max<qreal>(0, lx - m.gap);
        layout.widest = std::max(layout.widest, line.width);
        layout.lines.push_back(line);
        from = to;
        while (from < n && glyphs[from].ch == QStringLiteral(" ")) ++from;
    }
    const qreal lit = (withPinyin ? m.band : 0) + charSize * 1.15;
    layout.lineHeight = lit + charSize * 0.35;
    layout.height = layout.lines.empty() ? 0 : layout.lineHeight * (layout.lines.size() - 1) + lit;
    return layout;
}

std::vector<QRectF> drawRubyText(QPainter& p, const QRectF& box, const std::vector<Glyph>& glyphs,
                                 const RubyLayout& layout, int charSize, bool withPinyin, int litFrom,
                                 int litTo, const std::function<QColor(int)>& colourOf, bool centre) {
    std::vector<QRectF> rects(glyphs.size());
    const Metrics m(charSize);
    const qreal bandShift = withPinyin ? 0 : m.band;  // without pinyin the character rides up into the band
    for (size_t l = 0; l < layout.lines.size(); ++l) {
        const auto& line = layout.lines[l];
        const qreal left = box.left() + (centre ? (box.width() - line.width) / 2 : 0);
        const qreal top = box.top() + l * layout.lineHeight - bandShift;
        for (int i = line.from; i < line.to; ++i) {
            const bool lit = i >= litFrom && i < litTo;
            p.save();
            p.setPen(colourOf ? colourOf(i) : kit::style::kInk);
            const QStringList syllable{withPinyin ? glyphs[i].py : QString()};
            if (!withPinyin && lit) {
                // drawRuby lights the pinyin band too; without pinyin only the character is lit.
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xFF, 0xE0, 0x82));
                const qreal cellWidth =
                    (i + 1 < line.to ? layout.x[i + 1] - m.gap : line.width) - layout.x[i];
                p.drawRoundedRect(QRectF(left + layout.x[i] - m.gap / 3, top + m.band,
                                         cellWidth + m.gap * 2 / 3, charSize * 1.15),
                                  charSize * 0.15, charSize * 0.15);
                p.setPen(QColor(0xD8, 0x43, 0x15));
            }
            const auto drawn =
                kit::style::drawRuby(p, QPointF(left + layout.x[i], top), glyphs[i].ch, syllable, charSize,
                                     withPinyin && lit ? 0 : -1, withPinyin && lit ? 1 : -1);
            p.restore();
            if (!drawn.empty()) rects[i] = drawn.front();
        }
    }
    return rects;
}

std::vector<std::pair<int, int>> pieces(const std::vector<Glyph>& glyphs, bool clauses) {
    static const QString ends = QStringLiteral("。！？!?…");
    static const QString clauseEnds = QStringLiteral("，；：、,;:");
    static const QString closers = QStringLiteral("”’」』）)");
    std::vector<std::pair<int, int>> out;
    int from = 0;
    const int n = static_cast<int>(glyphs.size());
    for (int i = 0; i < n; ++i) {
        const QString& c = glyphs[i].ch;
        if (ends.contains(c) || (clauses && clauseEnds.contains(c))) {
            int to = i + 1;
            while (to < n && (closers.contains(glyphs[to].ch) || ends.contains(glyphs[to].ch))) ++to;
            bool hasHan = false;
            for (int k = from; k < to; ++k) hasHan |= glyphs[k].han >= 0;
            if (hasHan)
                out.push_back({from, to});
            else if (!out.empty())
                out.back().second = to;
            from = to;
            i = to - 1;
        }
    }
    bool rest = false;
    for (int k = from; k < n; ++k) rest |= glyphs[k].han >= 0;
    if (rest)
        out.push_back({from, n});
    else if (!out.empty())
        out.back().second = n;
    return out;
}

std::vector<int> hanGlyphs(const std::vector<Glyph>& glyphs, const std::pair<int, int>& range) {
    std::vector<int> out;
    for (int i = range.first; i < range.second; ++i)
        if (glyphs[i].han >= 0) out.push_back(i);
    return out;
}

kit::Speech speechOf(const std::vector<Glyph>& glyphs, const std::vector<std::pair<int, int>>& ranges,
                     double rate, int pauseMs) {
    kit::Speech speech;
    for (const auto& r : ranges) {
        QString text;
        QStringList syllables;
        for (int i = r.first; i < r.second; ++i) {
            text += glyphs[i].ch;
            if (glyphs[i].han >= 0) syllables << glyphs[i].py;
        }
        kit::Utterance u = kit::zh(text, syllables.join(QLatin1Char(' ')));
        u.rate = rate;
        u.pauseAfterMs = pauseMs;
        speech.push_back(u);
    }
    return speech;
}

}  // namespace ylzhs
