// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture-book picture: simple vector scenery (meadow, river, night sky, a room …) with Noto pictures
// standing on the ground or, for the sun, moon, clouds and other things of the sky, up in the air.
#include <QPainter>
#include <QRectF>
#include <QStringList>

namespace ylzhs {

// The backgrounds a page may name; anything else is drawn as "meadow".
QStringList sceneBackgrounds();
void paintScene(QPainter& p, const QRectF& rect, const QString& background, const QStringList& pictures);
// Where each picture of a scene goes (its square), for the painter and for tests.
std::vector<QRectF> scenePlaces(const QRectF& rect, const QStringList& pictures);

}  // namespace ylzhs
