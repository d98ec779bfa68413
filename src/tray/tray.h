// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/window/handles.h"
#include "platform/window/window.h"

struct TrayRecord;

// Handlers of the main window's minimize hot spot and of the notification-area icon.
void OnMinimizeLabelPressed();
void OnMinimizeLabelPointerMoved();
void OnTrayMouse(std::int32_t mouseMessage);

// ----- the tray module: one notification-area icon for one window at a time -----

constexpr std::uint32_t TrayIconId = 1;
constexpr std::uint32_t TrayCallbackMessage = 123456;
constexpr std::uintptr_t BalloonTimerId = 741852;
constexpr std::uint32_t BalloonDisplayMs = 5000;
constexpr std::int32_t TrayMouseDoubleClick = 515;
constexpr std::uint32_t TrayRecordSize = 488;
constexpr std::uint32_t TrayFlagsIconAndTip = 7;  // message, icon and tip valid
constexpr std::uint32_t TrayFlagsBalloon = 16;
constexpr std::uint32_t WindowMessageDestroy = 2;
constexpr std::uint32_t WindowMessageGetIcon = 0x007F;
constexpr std::uintptr_t SmallIcon = 0;

using TrayMouseHandler = void (*)(std::int32_t mouseMessage);

enum class TrayUse { Omitted, Given };
enum class BalloonTimer { NotArmed, Armed };

// Module state: the window of the icon, its own procedure while the module is hooked into it (null
// otherwise), and the handler registered by the first TrayAdd.
extern platform::NativeHandle TrayWindow;
extern platform::WindowProc TraySavedProc;
extern TrayMouseHandler TrayHandler;

// The shell call every operation goes through; tests put a recorder here.
using TrayShellFunction = bool (*)(std::uint32_t command, std::uint8_t* block);
extern TrayShellFunction TrayShellCall;
// Whether the record's icon was made by the tray module from icon bytes (and so is released by it).
extern bool TrayOwnsIcon;

void TrayAdd(platform::NativeHandle window, platform::Bytes iconBytes, TrayUse useIcon, std::string_view tip,
             TrayUse useTip, TrayMouseHandler handler, TrayUse useHandler);
bool TrayChangeIcon(platform::Bytes iconBytes);
bool TrayChangeTip(std::string_view tip);
void TrayShowBalloon(std::string_view title, std::string_view text, std::uint32_t balloonIconFlags,
                     std::uint32_t displayMs, BalloonTimer timer);
void TrayClearBalloon();
void TrayRemove();
std::intptr_t TrayWindowProc(platform::NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam);

// The icon made from directory entry 0 of an icon file; 0 when the file or its image is unusable.
std::uint32_t TrayIconFromFile(platform::Bytes iconFile);

// ----- the record and its 488-byte block -----

constexpr int TrayOffsetTip = 24;
constexpr int TrayOffsetBalloonText = 160;
constexpr int TrayOffsetBalloonTitle = 420;

// Copies UTF-8 text into a record buffer of `size` bytes as GBK, cut so that the text and its NUL fit
// and no character is split.
void CopyTrayText(char* buffer, std::size_t size, std::string_view utf8);
// Field by field, in record order, little-endian.
void MarshalTrayRecord(const TrayRecord& record, std::uint8_t* block);
void UnmarshalTrayRecord(const std::uint8_t* block, TrayRecord& record);
// Marshals App.trayRecord, makes the shell call, copies the block back; the shell's success flag.
bool TrayCallShell(std::uint32_t command);
