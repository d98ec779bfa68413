// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

// The main menu's background: a sunny landscape with the program's title at the top left, the
// minimize and exit buttons at the top right, and room for the menu items on the right.
namespace menu {

QImage drawMainBackground();

}  // namespace menu
