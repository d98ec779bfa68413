#pragma once

#include <cstdint>

#include "platform/bytes.h"
#include "platform/handles.h"

namespace platform {

// Icons made from icon-file images; 0 is none.
using IconHandle = std::uint32_t;
// Turns the bytes of one icon-file image (a BITMAPINFOHEADER-based DIB with its AND mask, or a PNG) into
// an icon. 0 when they cannot be decoded.
IconHandle createIconFromImage(Bytes image);
void destroyIcon(IconHandle icon);

// Commands and flags of the notification-icon service.
constexpr std::uint32_t kNotifyAdd = 0;
constexpr std::uint32_t kNotifyModify = 1;
constexpr std::uint32_t kNotifyDelete = 2;
constexpr std::uint32_t kNotifyFlagMessage = 1;
constexpr std::uint32_t kNotifyFlagIcon = 2;
constexpr std::uint32_t kNotifyFlagTip = 4;
constexpr std::uint32_t kNotifyFlagInfo = 16;
constexpr int kNotifyBlockSize = 488;

// The notification-area service. `block` is the 488-byte record: size, window, id, flags, callback
// message, icon (4 bytes each), tip (128), state, state mask (4 each), balloon text (256), time-out (4),
// balloon title (64), balloon icon flags (4); texts are GBK, NUL-terminated. Icon events arrive at the
// window as the callback message with the mouse message in lParam; the icon's primary activation (a
// click or a double-click, as the host reports it) is delivered as the left double-click, 515.
// Returns the service's success flag. The block may be written back.
bool shellNotifyIcon(std::uint32_t command, std::uint8_t* block);

}  // namespace platform
