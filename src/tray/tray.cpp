// Interim: the minimize hot spot only minimizes; the notification icon comes with the tray module.
#include "tray/tray.h"

#include "app/windows.h"

void OnMinimizeLabelPressed() { MainWindow->setWindowPlacement(2); }

void OnMinimizeLabelPointerMoved() {
    platform::attachTooltip(MinimizeLabel->nativeHandle(), "最小化", platform::TooltipStyle::Plain, true);
}

void OnTrayMouse(std::int32_t) {}
