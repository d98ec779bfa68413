// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <vector>

// The program's emblem: a smiling star in front of a small rainbow.
namespace menu {

// The emblem at `size` pixels square, drawn for that size: the smallest sizes drop the rainbow
// and keep only the star and its face, so they stay readable in a notification area.
QImage drawEmblem(int size);

// The same drawing on any painter (an SVG generator for the scalable icon). A vector file cannot
// carry the blurred shadow, so it may be left out.
enum class Shadow { Soft, None };
void paintEmblem(QPainter& p, int size, Shadow shadow);

// The four images of the tray icon, in the order 16, 24, 32, 48.
std::vector<QImage> trayIconImages();

}  // namespace menu
