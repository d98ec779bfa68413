// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/kiosk.h"

#include <algorithm>
#include <array>
#include <chrono>

#include "app/app_state.h"
#include "app/preferences.h"
#include "app/windows.h"
#include "platform/dialog/hold_feedback.h"
#include "platform/dialog/parent_gate.h"
#include "platform/window/window.h"
#include "tray/tray.h"

namespace {

// One control that leads out of the program: where it is on the main menu and what it does.
struct GatedRow {
    GatedControl control;
    MenuAction action;                     // the scene's action it stands for; None for a hot spot
    std::int32_t AppState::*sprite;        // the scene item, or null for a hot spot
    platform::TransparentLabel** hotSpot;  // the hot spot, or null for a scene item
    void (*run)();
};

const std::array<GatedRow, 5> kGatedControls{{
    {GatedControl::Exit, MenuAction::None, nullptr, &MainExitLabel, OnExitLabelPressed},
    {GatedControl::Minimize, MenuAction::None, nullptr, &MinimizeLabel, OnMinimizeLabelPressed},
    {GatedControl::Settings, MenuAction::Settings, &AppState::ItemSettingsId, nullptr, OpenSettingsWindow},
    {GatedControl::WebPage, MenuAction::WebPage, &AppState::ItemWebId, nullptr, OpenWebPage},
    {GatedControl::HelpFile, MenuAction::HelpFile, &AppState::ItemHelpId, nullptr, OpenHelpFile},
}};

const platform::ParentGateTexts kGateTexts{
    "家长确认", "请家长算一算，答对了才能继续：", "答案不对，请再算一道。", "确定", "取消", "删除",
};
const char kHoldHint[] = "家长请按住三秒钟";

constexpr std::uintptr_t kHoldTimerId = 0x4B48;

std::uint32_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<std::uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::uint32_t (*Clock)() = SteadyMilliseconds;

// The hold under way: the control and when its press began.
const GatedRow* HeldRow = nullptr;
std::uint32_t HeldSince = 0;
bool GateOpen = false;

const GatedRow& RowFor(GatedControl control) {
    for (const GatedRow& row : kGatedControls) {
        if (row.control == control) return row;
    }
    return kGatedControls.front();
}

// The control's item as the ring and the hint see it: the hot spot's whole area, or the sprite's.
struct Item {
    platform::NativeHandle control = 0;
    int left = 0, top = 0, width = 0, height = 0;
};

Item ItemOf(const GatedRow& row) {
    if (row.hotSpot) {
        if (!*row.hotSpot) return {};
        const platform::NativeHandle handle = (*row.hotSpot)->nativeHandle();
        const platform::ScreenRect r = platform::windowRect(handle);
        return {handle, 0, 0, r.right - r.left + 1, r.bottom - r.top + 1};
    }
    if (!MenuScene) return {};
    const std::int32_t id = App.*row.sprite;
    return {MenuScene->nativeHandle(), MenuScene->spriteLeft(id), MenuScene->spriteTop(id),
            MenuScene->spriteWidth(id), MenuScene->spriteHeight(id)};
}

void ShowHint(const GatedRow& row) {
    const Item item = ItemOf(row);
    platform::showHoldHint(item.control, item.left, item.top, item.width, item.height, kHoldHint,
                           kKioskHintMs);
}

void StopHold() {
    HeldRow = nullptr;
    if (MainWindow) platform::killTimer(MainWindow->nativeHandle(), kHoldTimerId);
    platform::hideHoldRing();
}

void BeginHold(const GatedRow& row) {
    if (!MainWindow || GateOpen) return;
    HeldRow = &row;
    HeldSince = Clock();
    platform::hideHoldHint();
    const Item item = ItemOf(row);
    platform::showHoldRing(item.control, item.left, item.top, item.width, item.height, 0.0);
    platform::setTimer(MainWindow->nativeHandle(), kHoldTimerId, kKioskHoldTickMs, OnKioskHoldTimer);
}

}  // namespace

GateSum MakeGateSum(std::mt19937& random) {
    auto digit = [&random](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
    // The ones carry when they add up to ten or more, the tens when they add up to nine or more with
    // the carry; no digit is 0, so neither number is a round ten.
    const int leftOnes = digit(1, 9);
    const int rightOnes = digit(10 - leftOnes, 9);
    const int leftTens = digit(1, 9);
    const int rightTens = digit(std::max(1, 9 - leftTens), 9);
    return {leftTens * 10 + leftOnes, rightTens * 10 + rightOnes};
}

std::string GateSumText(const GateSum& sum) {
    return std::to_string(sum.left) + " + " + std::to_string(sum.right) + " = ?";
}

bool AskParentGate() {
    if (GateOpen) return false;
    GateOpen = true;
    static std::mt19937 random{std::random_device{}()};
    const bool answered = platform::askParentGate(
        kGateTexts,
        [] {
            const GateSum sum = MakeGateSum(random);
            // The end-to-end tests read the sum from the test log; a child at the keyboard has no way to it.
            WriteTestLog(("ParentGate " + GateSumText(sum)).c_str());
            return platform::ParentGateQuestion{GateSumText(sum), sum.left + sum.right};
        },
        kKioskGateTries);
    GateOpen = false;
    WriteTestLog(answered ? "ParentGate answered" : "ParentGate closed");
    return answered;
}

void OnGatedControlPressed(GatedControl control) {
    const GatedRow& row = RowFor(control);
    if (!Prefs.kiosk) {
        row.run();
        return;
    }
    BeginHold(row);
}

void OnObjectLeftPressed(std::int32_t pressed) {
    if (!Prefs.kiosk || pressed == 0) return;
    for (const GatedRow& row : kGatedControls) {
        if (row.sprite && App.*row.sprite == pressed) {
            BeginHold(row);
            return;
        }
    }
}

void OnGatedControlReleased() {
    if (!HeldRow) return;
    const GatedRow& row = *HeldRow;
    StopHold();
    ShowHint(row);
}

void OnKioskHoldTimer(platform::NativeHandle, std::uint32_t, std::uintptr_t, std::uint32_t) {
    if (!HeldRow) {
        StopHold();
        return;
    }
    // A release outside the menu's surface reaches no handler of ours; the button tells.
    if (!platform::leftButtonHeld()) {
        OnGatedControlReleased();
        return;
    }
    const GatedRow& row = *HeldRow;
    const std::uint32_t held = Clock() - HeldSince;
    if (held < kKioskHoldMs) {
        const Item item = ItemOf(row);
        platform::showHoldRing(item.control, item.left, item.top, item.width, item.height,
                               static_cast<double>(held) / kKioskHoldMs);
        return;
    }
    StopHold();
    if (AskParentGate()) row.run();
}

bool KioskHoldsAction(MenuAction action) {
    if (!Prefs.kiosk) return false;
    for (const GatedRow& row : kGatedControls) {
        if (row.action != MenuAction::None && row.action == action) {
            if (!HeldRow) ShowHint(row);
            return true;
        }
    }
    return false;
}

bool OnMainWindowCloseRequested() { return !Prefs.kiosk || AskParentGate(); }

void SetKioskClockForTests(std::uint32_t (*clock)()) { Clock = clock ? clock : SteadyMilliseconds; }
