// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "app/preferences.h"
#include "platform/bytes.h"

// What a release over a sprite of the main menu does.
enum class MenuAction { None, SwitchMusic, Subject, Settings, WebPage, HelpFile };

// One row of the scene table, in creation (= drawing) order.
struct SceneRow {
    std::int32_t AppState::*slot;  // where the sprite's id is kept
    std::int32_t left;
    std::int32_t top;
    const platform::Bytes* picture;  // picture at creation; null for the frame photo (read from file)
    const platform::Bytes* hot;      // hot picture, or null
    int itemRect;                    // ItemRect record, 0 for none
    int hoverFlag;                   // HoverFlags index, 0 for none
    MenuAction action;
    const char* subject;  // the subject window's title for MenuAction::Subject
};

extern const std::array<SceneRow, 14> kSceneTable;

// Creates the fourteen sprites of the main menu in table order and stores their ids in AppState.
void BuildMenuScene();

// Pointer moved over the main menu's surface (surface pixels).
void OnScenePointerMoved(std::int32_t x, std::int32_t y);
// Pointer left the main menu's surface: the item it lit goes back to normal.
void OnScenePointerLeft();
void ApplyDefaultCursor();
void ApplyGlowCursor();

// Left button released over the main menu's surface: the released sprite decides.
void OnObjectLeftReleased(std::int32_t released, std::int32_t pressed);
void ToggleMusic();
// Shows the music switch and the lamp on or off and starts or stops the music accordingly, without the
// click sound: the start-up position and each switch go through it.
void SetMusicSwitch(bool on);
void OpenSubjectWindow(const char* title);
void OpenSettingsWindow();
void OpenWebPage();

// The web-link file: kaln.dat in the system-wide folder (SystemConfigDirectory(), app/preferences.h)
// where one exists there, else the one beside the program.
std::string WebLinkFile();
void OpenHelpFile();
