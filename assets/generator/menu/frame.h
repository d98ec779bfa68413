// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>

// The decorative frame drawn over the frame photo on the main menu, the subject windows and the
// settings window.
namespace menu {

// Where the 250x188 photo lies inside the 263x282 overlay: 5 px right of and 86 px below its corner.
inline constexpr QRect kPhotoArea{5, 86, 250, 188};

// A candy-coloured frame whose border covers the photo's edges by a few pixels and whose inside
// is fully transparent, with a hanging sign "我的照片", a bow and flowers above it.
QImage drawFrameOverlay();

}  // namespace menu
