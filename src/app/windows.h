// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture/animation_box.h"
#include "platform/window/controls.h"
#include "platform/window/window.h"

// The catalogue of the program's windows: titles, client sizes and looks. Every window is borderless
// and opens centred; the definitions' initial positions are never used.
extern const platform::WindowDefinition kMainWindowDefinition;
extern const platform::WindowDefinition kSplashWindowDefinition;
extern const platform::WindowDefinition kSettingsWindowDefinition;
platform::WindowDefinition CategoryWindowDefinition(const char* title);

// The main window and its controls; valid from its creation until it is destroyed.
extern platform::Window* MainWindow;
extern platform::AnimationBox* MenuScene;
extern platform::TransparentLabel* MainExitLabel;
extern platform::TransparentLabel* MinimizeLabel;
extern platform::Window* SplashWindow;

// Creates the main window with its controls and loads it (not modal). False when it cannot be made.
bool LoadMainWindow();

void OnMainWindowCreated();
void OnMainWindowDestroyed();
void OnExitLabelPressed();
void OnExitLabelPointerMoved();
// A later start of the program asked for this copy: the main window comes back from the notification
// area or from minimized, and the program's windows come to the front.
void BringMainWindowForward();

// Clips a window to a rounded rectangle whose corner ellipse is `diameter` pixels wide and high.
void RoundWindowCorners(platform::NativeHandle window, int diameter);
