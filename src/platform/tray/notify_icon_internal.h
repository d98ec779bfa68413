// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Seams between the files of the notification-icon service.

#include <utility>

#include <QIcon>
#include <QString>

#include "platform/tray/notify_icon.h"

namespace platform::notify {

// The picture behind an icon handle; a null icon for 0 or a destroyed handle.
QIcon iconForHandle(IconHandle icon);

// True when Qt registers icons with a StatusNotifierItem host over D-Bus instead of docking them into an
// XEmbed tray; decided once, the way Qt decides it, before the first icon is made.
bool usesStatusNotifierHost();
// True when a panel owns the StatusNotifierWatcher name but did not answer within a few hundred
// milliseconds. Qt's own tray would then ask it again and wait 25 seconds for each question, so no
// tray icon is made at all: the minimized window keeps its taskbar button.
bool statusNotifierWatcherSilent();

// Who hosts the icons now: the owner of the XEmbed tray selection, or of the StatusNotifierWatcher
// service; 0 while none runs. A new value after 0 or after another value means a host (re)appeared.
std::uint64_t trayHostIdentity();

// Desktop notifications standing in for balloons under a StatusNotifierItem host, one per icon; a new
// one replaces the icon's previous one.
using IconKey = std::pair<NativeHandle, std::uint32_t>;
void showNotification(const IconKey& icon, const QString& title, const QString& text, int timeoutMs);
void closeNotification(const IconKey& icon);

// Little-endian fields of the record and of icon-file images.
inline std::uint32_t readU32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}
inline std::uint16_t readU16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
inline void writeU32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

}  // namespace platform::notify
