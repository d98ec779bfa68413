// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QString>

// Small cartoon objects the subject pictures are made of. Every prop is drawn around a centre point
// with one size parameter, so a motif table can place and scale them freely.
namespace scenes::props {

void apple(QPainter& p, QPointF c, double r);
void orange(QPainter& p, QPointF c, double r);
void banana(QPainter& p, QPointF c, double size);
void strawberry(QPainter& p, QPointF c, double r);
void chick(QPainter& p, QPointF c, double r);
void butterfly(QPainter& p, QPointF c, double size, const QColor& wings);
void car(QPainter& p, QPointF c, double width, const QColor& body);
void tree(QPainter& p, QPointF base, double height);
void fish(QPainter& p, QPointF c, double length, const QColor& body);

// A rounded tile with a character, outlined with the field-shaped guide lines of a copybook.
void characterTile(QPainter& p, QPointF c, double size, const QString& ch, const QColor& colour,
                   double angle);
void writingBrush(QPainter& p, QPointF tip, double length, double angle);
void inkStone(QPainter& p, QPointF c, double width);

// A rounded glossy digit, operator or letter in the given colour.
void bubbleGlyph(QPainter& p, QPointF c, double size, const QString& glyph, const QColor& colour,
                 double angle);
void ruler(QPainter& p, QPointF topLeft, double length, double angle);
void abacus(QPainter& p, QPointF topLeft, double width, double height);

void letterBlock(QPainter& p, QPointF c, double size, const QString& letter, const QColor& colour);
void book(QPainter& p, QPointF c, double width, const QColor& cover, const QString& label);

void puzzlePiece(QPainter& p, QPointF c, double size, const QColor& colour, double angle, int tabs);
void lightBulb(QPainter& p, QPointF c, double r);
void gear(QPainter& p, QPointF c, double r, const QColor& colour, double angle);

void bamboo(QPainter& p, QPointF base, double height, double width);
// A hanging scroll; `lines` are written top to bottom, right to left, in the brush face.
void scroll(QPainter& p, const QRectF& paper, const QStringList& lines);
void lantern(QPainter& p, QPointF top, double size);

void musicNote(QPainter& p, QPointF c, double size, const QColor& colour, bool pair);
void drum(QPainter& p, QPointF c, double width);
void bunting(QPainter& p, QPointF from, QPointF to, int flags, double sag);

}  // namespace scenes::props
