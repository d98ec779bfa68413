// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Kalindo's look for activities: colours, fonts and drawing helpers shared by every page.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <vector>

namespace kit::style {

// A warm, calm palette: cream paper, sky header, friendly accents.
inline const QColor kPaper{0xFF, 0xF8, 0xE7};
inline const QColor kHeader{0x5B, 0xB8, 0xE8};
inline const QColor kInk{0x3A, 0x2E, 0x28};
inline const QColor kAccent{0xFF, 0x8A, 0x3D};
inline const QColor kGood{0x4C, 0xAF, 0x50};
inline const QColor kSoft{0xFF, 0xE0, 0xB2};
// Eight bright, distinct colours for buttons and tiles.
QColor bright(int index);

// Chinese text: Noto Sans CJK SC (school-style Kai where available for characters being learned).
QFont font(int pixelSize, bool bold = false);
QFont kaiFont(int pixelSize);  // the shapes children learn to write (AR PL UKai)
QFont latinFont(int pixelSize, bool bold = false);

// The four-line grid (四线三格) schools print for pinyin and Latin letters, in `rect`.
void drawFourLineGrid(QPainter& p, const QRectF& rect);
// The 田字格 grid for writing a character, in a square `rect`.
void drawTianGrid(QPainter& p, const QRectF& rect);
// Characters with their pinyin above each one (ruby). `pinyin` has one entry per character of
// `hanzi` (empty for punctuation). Characters with index in [litFrom, litTo) are drawn lit.
// Returns the rectangles of the characters drawn.
std::vector<QRectF> drawRuby(QPainter& p, const QPointF& topLeft, const QString& hanzi,
                             const QStringList& pinyin, int charSize, int litFrom = -1, int litTo = -1);
// The size drawRuby takes for this text at `charSize` (the lit box included).
QSizeF rubySize(const QString& hanzi, const QStringList& pinyin, int charSize);
// drawRuby at the largest size up to `maxCharSize` whose whole drawing fits `box`, centred in it: a
// word on a button never loses the bottom of its characters.
std::vector<QRectF> drawRubyIn(QPainter& p, const QRectF& box, const QString& hanzi,
                               const QStringList& pinyin, int maxCharSize, int litFrom = -1, int litTo = -1);
// A rounded, softly shaded panel.
void drawPanel(QPainter& p, const QRectF& rect, const QColor& fill, qreal radius = 24);

}  // namespace kit::style
