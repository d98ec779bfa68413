// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>

// Friendly inhabitants of the main menu's landscape. Each is drawn with its feet (or trunk) at
// `base` and scaled by `s` (1 = its natural size on the 900x675 background).
namespace menu {

void drawTree(QPainter& p, QPointF base, double s);
void drawBunny(QPainter& p, QPointF base, double s);
void drawChick(QPainter& p, QPointF base, double s);
void drawMeadowFlower(QPainter& p, QPointF base, double s, const QColor& petal);
void drawButterfly(QPainter& p, QPointF c, double s, const QColor& wing);
void drawBookStack(QPainter& p, QPointF base, double s);

}  // namespace menu
