// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "platform/dialog/common_dialog.h"
#include "platform/picture/animation_box.h"
#include "platform/window/controls.h"
#include "platform/window/super_button.h"
#include "platform/window/window.h"

// The frame picture settings window and its parts; valid from its creation until it is destroyed, null
// otherwise. Every opening builds them afresh.
extern platform::Window* SettingsWindow;
extern platform::AnimationBox* SettingsScene;
extern platform::PictureBox* PreviewBox;
extern platform::SuperButton* LoadButton;
extern platform::SuperButton* ConfirmButton;
extern platform::SuperButton* DefaultButton;
extern platform::SuperButton* ExitButton;
extern platform::EditBox* PathBox;
extern platform::CommonDialog* OpenPictureDialog;

// Scene object ids of the frame photo and its overlay in the SettingsScene, for the life of the window.
extern std::int32_t SettingsPhotoId;
extern std::int32_t SettingsOverlayId;

// Creates the window with its parts and handlers, not yet loaded (the created step runs in its load).
platform::Window* CreateSettingsWindow();

// Loads the frame picture settings window modally and returns when it has been closed.
void LoadSettingsWindowModal();

void OnSettingsWindowCreated();
void OnSettingsWindowDestroyed();
void OnLoadButtonClicked();
void OnPathBoxChanged();
void OnConfirmButtonClicked();
void OnDefaultButtonClicked();
void OnExitButtonClicked();
