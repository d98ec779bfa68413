// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_entry.h"

#include "app/app_state.h"
#include "app/fatal.h"
#include "app/windows.h"
#include "platform/window/program.h"
#include "platform/window/window.h"

int ProgramEntry() {
    InitAppState();
    platform::setEndOfProgramHook(ReleaseAppState);
    App.taskbarCreatedMessage = platform::registerWindowMessage("TaskbarCreated");
    if (!LoadMainWindow()) ReportFatalError(0, "载入启动窗口失败");
    platform::runEventLoop();
    return 0;
}
