// SPDX-License-Identifier: GPL-3.0-or-later
// Small scenes of our own for the phrases no single thing can show: what "Please.", "Sorry!" and
// "Excuse me." mean is something people do, so it is drawn as children doing it, in the flat, round,
// yellow-faced look of the pictures beside them. A phrase names one as a prop, "scene:please".
#pragma once
#include <QPainter>
#include <QRectF>
#include <QString>

namespace yyxxs {

// Whether `name` is one of our scenes ("scene:please", "scene:sorry", "scene:excuse-me").
bool hasScene(const QString& name);
// What a screen reader says for a scene, in words a child knows ("伸手要苹果").
QString sceneName(const QString& name);
// Draws the scene as large as fits in `rect`, centred, keeping its shape (4 across, 3 down). Nothing
// for a name that is not a scene.
void drawScene(QPainter& p, const QRectF& rect, const QString& name);

}  // namespace yyxxs
