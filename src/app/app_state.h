// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>

#include "platform/cursor/cursor.h"

// One hot sprite's rectangle; right and bottom lie one pixel beyond the sprite.
struct ItemRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
};

constexpr int kItemRectCount = 11;
constexpr int kHoverFlagCount = 15;
constexpr int kTrayTipBytes = 128;
constexpr int kTrayBalloonTextBytes = 256;
constexpr int kTrayBalloonTitleBytes = 64;

// The description of the notification-area icon; its texts are NUL-terminated GBK in buffers of their
// own. Every shell call is made from it.
struct TrayRecord {
    std::uint32_t size;
    std::uint32_t window;
    std::uint32_t iconId;
    std::uint32_t flags;
    std::uint32_t callbackMessage;
    std::uint32_t icon;
    char* tip;  // kTrayTipBytes
    std::uint32_t state;
    std::uint32_t stateMask;
    char* balloonText;  // kTrayBalloonTextBytes
    std::uint32_t balloonTimeout;
    char* balloonTitle;  // kTrayBalloonTitleBytes
    std::uint32_t balloonIconFlags;
};

// The global values that live from start-up to program end, touched only on the UI thread.
struct AppState {
    // Scene object ids of the main menu, one per row of the scene table.
    std::int32_t ItemObjectsId = 0;
    std::int32_t ItemChineseId = 0;
    std::int32_t ItemMathId = 0;
    std::int32_t ItemEnglishId = 0;
    std::int32_t ItemClassicsId = 0;
    std::int32_t ItemPuzzlesId = 0;
    std::int32_t ItemFunId = 0;
    std::int32_t MainFramePhotoId = 0;
    std::int32_t MainFrameOverlayId = 0;
    std::int32_t ItemWebId = 0;
    std::int32_t ItemSettingsId = 0;
    std::int32_t ItemHelpId = 0;
    std::int32_t SpeakerIndicatorId = 0;
    std::int32_t SoundToggleId = 0;

    std::array<ItemRect*, kItemRectCount + 1> itemRects{};  // records 1..11; [0] unused
    std::int32_t* hoverFlags = nullptr;                     // flags 1..15; [0] unused
    char* mutedMarker = nullptr;                            // MutedMarker: null or empty = music on
    platform::CursorHandle currentCursor = 0;
    std::uint32_t taskbarCreatedMessage = 0;
    TrayRecord* trayRecord = nullptr;
};

extern AppState App;

// ItemRect record i (1..11) and HoverFlags entry i (1..15).
ItemRect& ItemRectAt(int index);
std::int32_t& HoverFlag(int index);

// Creates, in this order: the 11 ItemRect records, the HoverFlags array of 15 zeros, the TrayRecord with
// its three zero-filled text buffers (128, 256 and 64 bytes). Ends through the fatal box when memory
// cannot be had.
void InitAppState();

// Frees, in this order: the MutedMarker text if one was stored, the ItemRect records, the HoverFlags,
// the TrayRecord's three buffers and then the record. Frees nothing else.
void ReleaseAppState();

// Observes every allocation and release of InitAppState/ReleaseAppState, for tests of their order.
extern void (*AppStateTraceHook)(const char* event);

// Appends a line to the file named by $KALINDO_TEST_LOG, where test builds let end-to-end tests watch
// the program from outside (its shutdown, the parent gate's sums); nothing without the variable.
void WriteTestLog(const char* event);
