// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

// Moving a highlight over the main menu's items with the keyboard. The geometry part is pure so that the
// order can be checked without a screen; the rest lights the same hot pictures the pointer lights.

enum class MenuKey { Left, Right, Up, Down, Next, Previous };

struct MenuItemBox {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};

// The items in screen reading order: rows from top to bottom (items whose centres lie within half an
// item's height of the row's first item share its row), each row left to right. Indexes into `items`.
std::vector<int> MenuReadingOrder(const std::vector<MenuItemBox>& items);

// The item a key moves to from item `from`, or `from` itself when nothing lies that way. Next and
// Previous follow the reading order and wrap around; an arrow goes to the nearest item whose centre lies
// that way within a cone of about 63 degrees either side, sideways distance weighing double (so a
// diagonal neighbour close by beats one straight ahead far away).
int MenuNeighbour(const std::vector<MenuItemBox>& items, int from, MenuKey key);

// Listens to the keyboard of the main window (arrows, Tab, Enter, Space, Ctrl+M). Called once the
// scene's sprites exist.
void InstallMenuKeyboard();

// The keyboard highlight, as an index into the hover items (0-6 the subjects, 7 web, 8 settings,
// 9 help), or -1 when none is lit by the keyboard.
int KeyboardHighlight();

// Pointer moved: the pointer has repainted the items, so the keyboard highlight is given up.
void ForgetKeyboardHighlight();
