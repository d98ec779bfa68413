// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The text of the fatal error box: "运行时出错!" and two CR LF line breaks; then, for a non-zero code,
// "错误代码：", the code and two line breaks; then, for a non-empty message, "错误信息：", the message
// and one line break.
std::string FormatFatalText(int code, const std::string& message);

// The fatal error box (caption "错误", stop icon, OK). After OK the content libraries bound so far are
// released and the process ends with exit code -1; the end-of-program clean-up does not run.
[[noreturn]] void ReportFatalError(int code, const std::string& message);
