// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/window/handles.h"

namespace platform {

// Icons made from icon-file images; 0 is none.
using IconHandle = std::uint32_t;
// Turns the bytes of one icon-file image (a BITMAPINFOHEADER-based DIB with its AND mask, or a PNG) into
// an icon. 0 when they cannot be decoded.
IconHandle createIconFromImage(Bytes image);
void destroyIcon(IconHandle icon);
// How many icons exist (made and not yet destroyed).
std::size_t liveIconCount();

// Commands and flags of the notification-icon service.
constexpr std::uint32_t kNotifyAdd = 0;
constexpr std::uint32_t kNotifyModify = 1;
constexpr std::uint32_t kNotifyDelete = 2;
constexpr std::uint32_t kNotifyFlagMessage = 1;
constexpr std::uint32_t kNotifyFlagIcon = 2;
constexpr std::uint32_t kNotifyFlagTip = 4;
constexpr std::uint32_t kNotifyFlagInfo = 16;
constexpr int kNotifyBlockSize = 488;

// Mouse messages an icon event carries in lParam.
constexpr std::int32_t kMouseLeftDown = 513;
constexpr std::int32_t kMouseLeftUp = 514;
constexpr std::int32_t kMouseLeftDoubleClick = 515;
constexpr std::int32_t kMouseRightDown = 516;
constexpr std::int32_t kMouseRightUp = 517;
constexpr std::int32_t kMouseMiddleDown = 519;
constexpr std::int32_t kMouseMiddleUp = 520;

// The notification-area service. `block` is the 488-byte record: size, window, id, flags, callback
// message, icon (4 bytes each), tip (128), state, state mask (4 each), balloon text (256), time-out (4),
// balloon title (64), balloon icon flags (4); texts are GBK, NUL-terminated. Icon events arrive at the
// window as the callback message (posted) with the icon id in wParam and the mouse message in lParam.
//
// How the host's events map to mouse messages:
//   XEmbed tray (the host reports single and double clicks):
//     click -> 513, 514; double-click -> 515, 514; right click -> 516, 517; middle click -> 519, 520.
//   StatusNotifierItem host (the host reports activations, never double clicks):
//     activation (usually one left click) -> 515; context request -> 516, 517; secondary -> 519, 520.
// So the icon's primary activation is always delivered as the left double-click, 515.
//
// Balloons: with flags containing kNotifyFlagInfo, a title or text shows a balloon over the icon (XEmbed)
// or a desktop notification (StatusNotifierItem host); both empty take the shown one away. A time-out of
// 0 means the window system's default of 10 seconds.
//
// Adding an icon that exists (the host restarted and lost it) docks the existing icon again: the result
// is always one icon per (window, id). Whenever a tray host appears (again), the registered message
// "TaskbarCreated" is posted to every window that has an icon.
//
// Returns the service's success flag: add reports whether a tray host is there to show the icon (the
// icon is kept and shown when a host appears); modify and delete report false for an unknown icon.
bool shellNotifyIcon(std::uint32_t command, std::uint8_t* block);

// Text in the system's ANSI code page (GBK), as the notification record holds it, to and from UTF-8.
// A character GBK cannot hold becomes '?'; undecodable bytes become U+FFFD.
std::string ansiFromUtf8(std::string_view utf8);
std::string utf8FromAnsi(std::string_view ansi);

}  // namespace platform
