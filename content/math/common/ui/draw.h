// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawings of our own: rows of things to count, the analogue clock, coins and notes, pattern tiles.
#include <QPainter>
#include <QRectF>
#include <QString>

#include "games.h"

namespace sxxxs {

// Things worth counting, with the words to count them: a Noto picture, its name and measure word.
struct Thing {
    const char* picture;
    const char* name;
    const char* namePinyin;
    const char* measure;
    const char* measurePinyin;
};
const std::vector<Thing>& things();

// `count` pictures in rows of at most `perRow` (0: as many as make them largest), centred in `rect`. Pictures
// from index `fadedFrom` on are drawn pale and crossed out (taken away). Returns each picture's square.
// `maxSide` (when above 0) caps each picture's side.
std::vector<QRectF> drawThings(QPainter& p, const QRectF& rect, const QString& picture, int count,
                               int perRow = 0, int fadedFrom = -1, qreal maxSide = 0);
// The side drawThings gives each of `count` pictures in `rect`.
qreal thingSide(const QRectF& rect, int count, int perRow = 0);
// Two groups side by side with a plus between (7 + 5), every picture of both at one size, so that
// the smaller group does not look bigger. Returns the squares of both groups, the first group's first.
std::vector<QRectF> drawTwoGroups(QPainter& p, const QRectF& rect, const QString& picture, int a, int b,
                                  qreal plusWidth = 60);

// Text fitted into `rect` at most `pixelSize` high.
void drawFitted(QPainter& p, const QRectF& rect, const QString& text, int pixelSize, const QColor& colour,
                bool latin = true);

void drawClock(QPainter& p, const QRectF& rect, const ClockTime& time);
void drawMoney(QPainter& p, const QRectF& rect, const Money& money);
// The size a piece of money takes: coins are round, notes are wider than tall.
QSizeF moneySize(const Money& money, qreal height);
void drawTile(QPainter& p, const QRectF& rect, const Tile& tile);

}  // namespace sxxxs
