// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/shell.h"

#include <filesystem>
#include <string>
#include <vector>

#include <QMimeDatabase>
#include <QMimeType>
#include <QString>

#include "platform/files/files.h"
#include "platform/launch/desktop_entry.h"
#include "platform/launch/launch.h"
#include "platform/launch/maximize_x11.h"

namespace platform {

namespace {

constexpr int kQueryTimeoutMs = 3000;

// Viewers that read compiled help files, for a desktop that has no association for them yet.
constexpr const char* kHelpViewers[] = {"xchm", "kchmviewer"};

bool isCompiledHelp(const QMimeType& type) {
    return type.inherits(QStringLiteral("application/vnd.ms-htmlhelp")) ||
           type.inherits(QStringLiteral("application/x-chm"));
}

// Starts the viewer and has its window maximised once it shows.
bool startMaximized(const std::vector<std::string>& argv) {
    pid_t pid = 0;
    if (!launch::startDetached(argv, &pid)) return false;
    maximizeWindowsOf(pid);
    return true;
}

bool startAssociatedProgram(const std::string& path, const QMimeType& type) {
    if (!type.isValid()) return false;
    std::string id =
        launch::readOutputOf({"xdg-mime", "query", "default", type.name().toStdString()}, kQueryTimeoutMs);
    std::string entry = desktop::findEntryFile(id.substr(0, id.find(';')));
    if (entry.empty()) return false;
    auto argv = desktop::expandExec(desktop::readExecLine(entry), path);
    return argv && startMaximized(*argv);
}

}  // namespace

// None of the known viewers has an option for a maximised window, so the window manager is asked to
// maximise the viewer's window once it appears. A viewer started through xdg-open is another process
// than the one started here and keeps its own size.
void openWithAssociatedProgram(const std::string& path) {
    if (path.empty() || !fileExists(path)) return;
    // An absolute path can never be mistaken for an option by the viewer.
    std::error_code error;
    std::string absolute = std::filesystem::absolute(path, error).lexically_normal().string();
    if (error) return;

    QMimeType type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(absolute));
    if (startAssociatedProgram(absolute, type)) return;
    if (isCompiledHelp(type)) {
        for (const char* viewer : kHelpViewers) {
            if (startMaximized({viewer, absolute})) return;
        }
    }
    launch::startDetached({"xdg-open", absolute});
}

}  // namespace platform
