// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fatal.h"

#include "modules/module_table.h"
#include "platform/window/controls.h"
#include "platform/window/program.h"

std::string FormatFatalText(int code, const std::string& message) {
    std::string text = "运行时出错!\r\n\r\n";
    if (code != 0) text += "错误代码：" + std::to_string(code) + "\r\n\r\n";
    if (!message.empty()) text += "错误信息：" + message + "\r\n";
    return text;
}

void ReportFatalError(int code, const std::string& message) {
    platform::messageBox(FormatFatalText(code, message),
                         platform::kMessageBoxOk | platform::kMessageBoxIconStop, "错误");
    ReleaseAllModules();
    platform::exitProcess(-1);
}
