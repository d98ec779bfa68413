// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's way into the notification area and back out of it.
#include "app/windows.h"
#include "media/catalogue.h"
#include "tray/tray.h"

void OnMinimizeLabelPressed() {
    MainWindow->setWindowPlacement(2);
    TrayAdd(MainWindow->nativeHandle(), media::tray_icon, TrayUse::Given, "Kalindo", TrayUse::Given,
            OnTrayMouse, TrayUse::Given);
    TrayShowBalloon("我到这里来了！", "Kalindo", 0, BalloonDisplayMs, BalloonTimer::Armed);
}

void OnMinimizeLabelPointerMoved() {
    platform::attachTooltip(MinimizeLabel->nativeHandle(), "最小化", platform::TooltipStyle::Plain, true);
}

void OnTrayMouse(std::int32_t mouseMessage) {
    if (mouseMessage != TrayMouseDoubleClick) return;
    MainWindow->setWindowPlacement(0);
    TrayRemove();
}
