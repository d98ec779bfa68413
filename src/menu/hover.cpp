// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/keyboard.h"
#include "menu/menu.h"
#include "platform/cursor/cursor.h"
#include "platform/sound/sound.h"
#include "platform/window/program.h"

namespace {

// The scene rows that take part in hover, in test order: the seven subject items, the web, settings
// and help items, and the sound switch. Their ItemRect records are 1 to 11 in this order.
constexpr std::array<int, kItemRectCount> kHoverRows{0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 13};
constexpr int kHoverItemTests = 10;

bool Inside(const ItemRect& r, std::int32_t x, std::int32_t y) {
    return r.left < x && x < r.right && r.top < y && y < r.bottom;
}

void ApplyCursor(const char* file) {
    platform::releaseCursor(App.currentCursor);
    App.currentCursor = platform::loadAnimatedCursor(platform::sideFileDirectory() + file);
    platform::setSharedControlCursor(MenuScene->nativeHandle(), App.currentCursor);
}

}  // namespace

void ApplyDefaultCursor() { ApplyCursor("/ani/七彩.ani"); }
void ApplyGlowCursor() { ApplyCursor("/ani/发光.ani"); }

void OnScenePointerMoved(std::int32_t x, std::int32_t y) {
    // The pointer wins: the tests below repaint every item, so a keyboard highlight is gone.
    ForgetKeyboardHighlight();
    for (int i = 1; i <= kItemRectCount; ++i) {
        const std::int32_t id = App.*kSceneTable[kHoverRows[i - 1]].slot;
        ItemRect& r = ItemRectAt(i);
        r.left = MenuScene->spriteLeft(id);
        r.top = MenuScene->spriteTop(id);
        r.width = MenuScene->spriteWidth(id);
        r.height = MenuScene->spriteHeight(id);
    }
    for (int i = 1; i <= kItemRectCount; ++i) {
        ItemRect& r = ItemRectAt(i);
        r.right = r.left + r.width;
        r.bottom = r.top + r.height;
    }

    ApplyDefaultCursor();

    for (int test = 1; test <= kHoverItemTests; ++test) {
        const SceneRow& row = kSceneTable[kHoverRows[test - 1]];
        const std::int32_t id = App.*row.slot;
        std::int32_t& flag = HoverFlag(row.hoverFlag);
        if (Inside(ItemRectAt(row.itemRect), x, y)) {
            MenuScene->setSpritePicture(id, *row.hot);
            ApplyGlowCursor();
            if (flag == 0) {
                platform::playSound(media::sound_hover);
                flag = 1;
            }
        } else {
            MenuScene->setSpritePicture(id, *row.picture);
            flag = 0;
        }
    }

    if (Inside(ItemRectAt(kItemRectCount), x, y)) ApplyGlowCursor();
}

void OnScenePointerLeft() {
    // A jump out through a cut-away corner of the window, or onto the exit or minimize label, brings
    // no last move inside the surface; without this the item under the pointer before stays lit. Only
    // what the pointer lit goes out: a keyboard highlight keeps its place.
    for (int test = 1; test <= kHoverItemTests; ++test) {
        const SceneRow& row = kSceneTable[kHoverRows[test - 1]];
        std::int32_t& flag = HoverFlag(row.hoverFlag);
        if (flag == 0) continue;
        MenuScene->setSpritePicture(App.*row.slot, *row.picture);
        flag = 0;
    }
}
