// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/screen_fit.h"

#include <algorithm>

namespace platform {

namespace {

ScreenFit g_fit = ScreenFit::Natural;

}  // namespace

void setScreenFit(ScreenFit fit) { g_fit = fit; }

ScreenFit screenFit() { return g_fit; }

double sceneScale(int screenWidth, int screenHeight, int availableWidth, int availableHeight, ScreenFit fit) {
    // A full-screen window covers the panels too; a normal one must fit between them.
    const int width = fit == ScreenFit::FullScreen ? screenWidth : availableWidth;
    const int height = fit == ScreenFit::FullScreen ? screenHeight : availableHeight;
    if (width <= 0 || height <= 0) return 1.0;
    const double fill =
        std::min(static_cast<double>(width) / kSceneWidth, static_cast<double>(height) / kSceneHeight);
    if (fit == ScreenFit::Natural && fill >= 1.0) return 1.0;
    // Below a quarter the pictures are unreadable anyway; such a report is a screen not yet set up.
    if (fill < 0.25) return 1.0;
    // Rounded down to a 1/1000, so the scene never comes out a pixel larger than the screen.
    const double rounded = static_cast<int>(fill * 1000.0) / 1000.0;
    return rounded;
}

}  // namespace platform
