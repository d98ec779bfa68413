// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Chinese text with its proofread pinyin, laid out in lines of ruby cells (pinyin over each character)
// and drawn with the kit's ruby painter one cell at a time, so a page, a riddle or a tongue twister can
// light a sentence or colour single characters. Layout and painting share one function, which is what
// lets the tests prove that no page overflows its box.
#include <QColor>
#include <QPainter>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include <kit/voice.h>

namespace ylzhs {

// One character of a text: the character itself and its syllable (empty for punctuation and spaces).
struct Glyph {
    QString ch;
    QString py;
    int han = -1;  // index among the Han characters of the text, -1 for the others
};

bool isHan(const QString& ch);
// Pairs each Han character of `text` with the next syllable of `pinyin` (space separated). Missing
// syllables stay empty; `mismatch` (if given) is set when the counts differ.
std::vector<Glyph> glyphs(const QString& text, const QString& pinyin, bool* mismatch = nullptr);

struct RubyLayout {
    struct Line {
        int from = 0;  // glyph range [from, to)
        int to = 0;
        qreal width = 0;
    };
    std::vector<Line> lines;
    std::vector<qreal> x;  // left edge of each glyph's cell within its line
    qreal lineHeight = 0;
    qreal height = 0;
    qreal widest = 0;
};

// Breaks the glyphs into lines no wider than `width`, keeping closing punctuation off the start of a
// line and opening quotes off its end. With pinyin the cells are as wide as the kit's ruby cells.
RubyLayout layoutRuby(const std::vector<Glyph>& glyphs, int charSize, bool withPinyin, qreal width);

// Draws the laid-out glyphs with line `i` starting at topLeft + (offset of centring, i * lineHeight).
// Glyphs in [litFrom, litTo) are lit; `colourOf` (optional) gives a glyph's own ink. Returns the
// rectangle of every glyph drawn, for hit tests and overflow checks.
std::vector<QRectF> drawRubyText(QPainter& p, const QRectF& box, const std::vector<Glyph>& glyphs,
                                 const RubyLayout& layout, int charSize, bool withPinyin, int litFrom = -1,
                                 int litTo = -1, const std::function<QColor(int)>& colourOf = {},
                                 bool centre = false);

// Ranges of glyphs that end a sentence (。！？ with any closing quotes) or, with `clauses`, also a
// clause (，；：、). Each range becomes one utterance of the voice.
std::vector<std::pair<int, int>> pieces(const std::vector<Glyph>& glyphs, bool clauses);
// The speech for those pieces: each piece one utterance fed its proofread syllables.
kit::Speech speechOf(const std::vector<Glyph>& glyphs, const std::vector<std::pair<int, int>>& ranges,
                     double rate = 1.0, int pauseMs = 300);
// The Han glyph indexes of a piece, in order: unit k of utterance u is glyph hanGlyphs(u)[k].
std::vector<int> hanGlyphs(const std::vector<Glyph>& glyphs, const std::pair<int, int>& range);

}  // namespace ylzhs
