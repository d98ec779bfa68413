// SPDX-License-Identifier: GPL-3.0-or-later
// The tray module: one notification-area icon for one window, described by App.trayRecord, and a
// replacement window procedure that sees the window's messages while the icon exists.
#include "tray/tray.h"

#include "app/app_state.h"
#include "platform/tray/notify_icon.h"
#include "platform/window/program.h"

platform::NativeHandle TrayWindow = 0;
platform::WindowProc TraySavedProc = nullptr;
TrayMouseHandler TrayHandler = nullptr;
TrayShellFunction TrayShellCall = platform::shellNotifyIcon;
bool TrayOwnsIcon = false;

namespace {

std::uint32_t ReadU32(platform::Bytes bytes, std::size_t offset) {
    return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
           std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

void TrayBalloonTimerProc(platform::NativeHandle, std::uint32_t, std::uintptr_t, std::uint32_t) {
    TrayClearBalloon();
}

}  // namespace

std::uint32_t TrayIconFromFile(platform::Bytes iconFile) {
    // Directory entry 0 sits at offset 6: its image size and image offset are the last two fields.
    constexpr std::size_t kEntry = 6;
    if (iconFile.size() < kEntry + 16) return 0;
    const std::uint32_t imageSize = ReadU32(iconFile, kEntry + 8);
    const std::uint32_t imageOffset = ReadU32(iconFile, kEntry + 12);
    if (imageOffset > iconFile.size() || imageSize > iconFile.size() - imageOffset) return 0;
    return platform::createIconFromImage(iconFile.subspan(imageOffset, imageSize));
}

void TrayAdd(platform::NativeHandle window, platform::Bytes iconBytes, TrayUse useIcon, std::string_view tip,
             TrayUse useTip, TrayMouseHandler handler, TrayUse useHandler) {
    TrayWindow = window;
    if (TraySavedProc) {
        if (useIcon == TrayUse::Given) TrayChangeIcon(iconBytes);
        if (useTip == TrayUse::Given) TrayChangeTip(tip);
        return;
    }

    std::uint32_t icon = 0;
    if (useIcon == TrayUse::Given) {
        icon = TrayIconFromFile(iconBytes);
        TrayOwnsIcon = icon != 0;
    } else {
        TrayOwnsIcon = false;
        icon = static_cast<std::uint32_t>(platform::sendMessage(window, WindowMessageGetIcon, SmallIcon, 0));
        if (icon == 0) return;
    }

    TraySavedProc = platform::setWindowProc(window, TrayWindowProc);
    if (useHandler == TrayUse::Given) TrayHandler = handler;

    TrayRecord& record = *App.trayRecord;
    record.size = TrayRecordSize;
    record.window = window;
    record.iconId = TrayIconId;
    record.flags = TrayFlagsIconAndTip;
    record.callbackMessage = TrayCallbackMessage;
    record.icon = icon;
    CopyTrayText(record.tip, kTrayTipBytes, tip);
    TrayCallShell(platform::kNotifyAdd);
}

bool TrayChangeIcon(platform::Bytes iconBytes) {
    const std::uint32_t icon = TrayIconFromFile(iconBytes);
    if (icon == 0) return false;
    TrayRecord& record = *App.trayRecord;
    const std::uint32_t previous = record.icon;
    record.flags = TrayFlagsIconAndTip;
    record.icon = icon;
    const bool shown = TrayCallShell(platform::kNotifyModify);
    // The shell keeps its own copy of the picture: the replaced handle is released here.
    if (previous != 0 && previous != icon && TrayOwnsIcon) platform::destroyIcon(previous);
    TrayOwnsIcon = true;
    return shown;
}

bool TrayChangeTip(std::string_view tip) {
    TrayRecord& record = *App.trayRecord;
    record.flags = TrayFlagsIconAndTip;
    CopyTrayText(record.tip, kTrayTipBytes, tip);
    return TrayCallShell(platform::kNotifyModify);
}

void TrayShowBalloon(std::string_view title, std::string_view text, std::uint32_t balloonIconFlags,
                     std::uint32_t displayMs, BalloonTimer timer) {
    TrayRecord& record = *App.trayRecord;
    record.flags = TrayFlagsBalloon;
    CopyTrayText(record.balloonTitle, kTrayBalloonTitleBytes, title);
    CopyTrayText(record.balloonText, kTrayBalloonTextBytes, text);
    record.balloonIconFlags = balloonIconFlags;
    TrayCallShell(platform::kNotifyModify);
    if (timer == BalloonTimer::Armed)
        platform::setTimer(TrayWindow, BalloonTimerId, displayMs, TrayBalloonTimerProc);
}

void TrayClearBalloon() {
    platform::killTimer(TrayWindow, BalloonTimerId);
    TrayShowBalloon("", "", 0, 0, BalloonTimer::NotArmed);
}

void TrayRemove() {
    if (!TraySavedProc) return;
    platform::setWindowProc(TrayWindow, TraySavedProc);
    TraySavedProc = nullptr;
    TrayRecord& record = *App.trayRecord;
    record.window = TrayWindow;
    record.iconId = TrayIconId;
    TrayCallShell(platform::kNotifyDelete);
    // The shell has let go of the picture; the icon made from the given bytes goes with it, or every
    // minimize would leave one more behind. A window's own icon is the window's to keep.
    if (TrayOwnsIcon && record.icon != 0) platform::destroyIcon(record.icon);
    TrayOwnsIcon = false;
    record.icon = 0;
}

std::intptr_t TrayWindowProc(platform::NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                             std::intptr_t lParam) {
    if (message == WindowMessageDestroy) {
        const platform::WindowProc kept = TraySavedProc;
        TrayRemove();
        platform::callWindowProc(kept, window, message, wParam, lParam);
        platform::endProgram(0);
    }
    if (message == TrayCallbackMessage && TrayHandler) {
        TrayHandler(static_cast<std::int32_t>(lParam));
        return 0;
    }
    if (App.taskbarCreatedMessage != 0 && message == App.taskbarCreatedMessage) {
        App.trayRecord->flags = TrayFlagsIconAndTip;
        TrayCallShell(platform::kNotifyAdd);
    }
    return platform::callWindowProc(TraySavedProc, window, message, wParam, lParam);
}
