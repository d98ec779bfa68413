// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the kit's buttons (the picture buttons and the activity header's) share about the keyboard: the
// focus ring shows only while the child is using the keys, and Space, Return or Enter press the
// focused button.
#include <QColor>
#include <functional>

class QKeyEvent;
class QFocusEvent;
class QWidget;

namespace kit::keyboard {

// The focus ring: a colour no face and no "selected" ring uses, so the keyboard's place is always seen.
inline const QColor kRing{0x1E, 0x6F, 0xD9};

// Whether the ring is drawn around `w`: it has the focus, and a key that moves or takes the focus
// (Tab, Shift+Tab, an arrow, Space, Return, Enter) was pressed since the pointer was last pressed or
// the window was last activated. The focus moving for any other reason (a widget that hid, a page
// that put it somewhere) shows nothing. Starts watching the application's input on first use.
bool ringShown(const QWidget* w);
// Starts watching now (a button does so when it is made, so the first key is seen).
void watchInput();
// A button's focus-in: the window's activation (it just opened) waits for a key again.
void focusIn(QWidget* w, const QFocusEvent* event);
// Space, Return or Enter: runs `press` (once for a held key) and says true; any other key false.
bool pressKey(const QKeyEvent* event, const std::function<void()>& press);

}  // namespace kit::keyboard
