// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPointF>

// Little pictures that tell a child what an item does before they can read its title. Each is
// drawn centred at c and fits in a circle of radius r.
namespace menu {

void drawApple(QPainter& p, QPointF c, double r);         // objects: what is this?
void drawCharacter(QPainter& p, QPointF c, double r);     // Chinese: a red "文"
void drawNumbers(QPainter& p, QPointF c, double r);       // maths: 1 2 3
void drawLetters(QPainter& p, QPointF c, double r);       // English: A B C
void drawOpenBook(QPainter& p, QPointF c, double r);      // classics
void drawPuzzlePiece(QPainter& p, QPointF c, double r);   // puzzles
void drawBalloons(QPainter& p, QPointF c, double r);      // fun
void drawGlobe(QPainter& p, QPointF c, double r);         // web site
void drawGear(QPainter& p, QPointF c, double r);          // settings
void drawQuestionMark(QPainter& p, QPointF c, double r);  // help

}  // namespace menu
