#pragma once

#include <QImage>
#include <vector>

// The program's emblem: a smiling star in front of a small rainbow.
namespace menu {

// The emblem at `size` pixels square, drawn for that size: the smallest sizes drop the rainbow
// and keep only the star and its face, so they stay readable in a notification area.
QImage drawEmblem(int size);

// The four images of the tray icon, in the order 16, 24, 32, 48.
std::vector<QImage> trayIconImages();

}  // namespace menu
