// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace platform {

// How the program's windows meet the screen. Chosen before initialize(), which applies it.
enum class ScreenFit {
    Natural,     // windows at their own size; scaled down only where the screen is too small for them
    FullScreen,  // the main window covers the screen, its scene scaled up to fill it, aspect kept
};

void setScreenFit(ScreenFit fit);
ScreenFit screenFit();

// The size every window of the program is drawn for: the main scene's. Windows of that size and
// smaller keep their layout at any scale.
constexpr int kSceneWidth = 900;
constexpr int kSceneHeight = 675;

// The factor by which the whole program is drawn so that the scene fills (FullScreen) or fits (a
// screen smaller than the scene) the screen: `screen` is the whole screen, `available` the part
// panels leave free, both in the toolkit's logical pixels. 1 when no scaling is needed. Never more than
// is needed for the scene to fill the screen, never so little that the scene falls below a quarter of
// its size.
double sceneScale(int screenWidth, int screenHeight, int availableWidth, int availableHeight, ScreenFit fit);

}  // namespace platform
