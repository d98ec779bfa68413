// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// The window system's name for a window or control. Small positive numbers handed out by the platform,
// 0 for none; they fit the 4-byte fields of the tray record.
using NativeHandle = std::uint32_t;

// Registry shared by every window and control of the platform.
NativeHandle registerHandle(QWidget* widget);
void unregisterHandle(NativeHandle handle);
QWidget* widgetForHandle(NativeHandle handle);

struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The outer rectangle of a window on the screen; right and bottom are the last pixel inside, so a
// 900x675 window at (10,20) gives (10,20)-(909,694).
ScreenRect windowRect(NativeHandle handle);

// Clips the window to the rounded rectangle with corners (left,top) and (right,bottom) (right and bottom
// exclusive) whose corner ellipse is ellipseWidth x ellipseHeight, and redraws it.
void setRoundRectShape(NativeHandle handle, int left, int top, int right, int bottom, int ellipseWidth,
                       int ellipseHeight);

}  // namespace platform
