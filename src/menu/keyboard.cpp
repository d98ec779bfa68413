// SPDX-License-Identifier: GPL-3.0-or-later
#include "menu/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QObject>
#include <algorithm>
#include <cstdlib>
#include <limits>

#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/menu.h"
#include "platform/sound/sound.h"

std::vector<int> MenuReadingOrder(const std::vector<MenuItemBox>& items) {
    auto centreY = [&](int i) { return items[i].top + items[i].height / 2; };
    auto centreX = [&](int i) { return items[i].left + items[i].width / 2; };
    std::vector<int> byHeight(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) byHeight[i] = static_cast<int>(i);
    std::stable_sort(byHeight.begin(), byHeight.end(), [&](int a, int b) { return centreY(a) < centreY(b); });

    std::vector<int> order;
    std::size_t start = 0;
    while (start < byHeight.size()) {
        const int first = byHeight[start];
        std::size_t end = start + 1;
        while (end < byHeight.size()) {
            const int candidate = byHeight[end];
            const int half = std::min(items[first].height, items[candidate].height) / 2;
            if (centreY(candidate) - centreY(first) >= half) break;
            ++end;
        }
        std::vector<int> row(byHeight.begin() + start, byHeight.begin() + end);
        std::stable_sort(row.begin(), row.end(), [&](int a, int b) { return centreX(a) < centreX(b); });
        order.insert(order.end(), row.begin(), row.end());
        start = end;
    }
    return order;
}

int MenuNeighbour(const std::vector<MenuItemBox>& items, int from, MenuKey key) {
    const int count = static_cast<int>(items.size());
    if (from < 0 || from >= count) return from;

    if (key == MenuKey::Next || key == MenuKey::Previous) {
        const std::vector<int> order = MenuReadingOrder(items);
        const int at = static_cast<int>(std::find(order.begin(), order.end(), from) - order.begin());
        const int step = key == MenuKey::Next ? 1 : count - 1;
        return order[(at + step) % count];
    }

    const bool horizontal = key == MenuKey::Left || key == MenuKey::Right;
    const int sign = (key == MenuKey::Right || key == MenuKey::Down) ? 1 : -1;
    const MenuItemBox& a = items[from];
    // Twice the centre, to stay in whole numbers.
    const long ax = 2L * a.left + a.width, ay = 2L * a.top + a.height;

    int best = from;
    long bestScore = std::numeric_limits<long>::max();
    for (int i = 0; i < count; ++i) {
        if (i == from) continue;
        const MenuItemBox& b = items[i];
        const long bx = 2L * b.left + b.width, by = 2L * b.top + b.height;
        const long major = sign * (horizontal ? bx - ax : by - ay);
        const long minor = std::labs(horizontal ? by - ay : bx - ax);
        if (major <= 0 || minor > 2 * major) continue;
        const long score = major * major + 4 * minor * minor;
        if (score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

namespace {

int Highlight = -1;

// The scene rows with a hot picture, in table order: the items the keyboard moves over.
std::vector<const SceneRow*> HotRows() {
    std::vector<const SceneRow*> rows;
    for (const SceneRow& row : kSceneTable)
        if (row.hot) rows.push_back(&row);
    return rows;
}

std::vector<MenuItemBox> CurrentBoxes(const std::vector<const SceneRow*>& rows) {
    std::vector<MenuItemBox> boxes;
    for (const SceneRow* row : rows) {
        const std::int32_t id = App.*row->slot;
        boxes.push_back({MenuScene->spriteLeft(id), MenuScene->spriteTop(id), MenuScene->spriteWidth(id),
                         MenuScene->spriteHeight(id)});
    }
    return boxes;
}

void LightItem(int index) {
    const std::vector<const SceneRow*> rows = HotRows();
    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
        MenuScene->setSpritePicture(App.*rows[i]->slot, i == index ? *rows[i]->hot : *rows[i]->picture);
    if (index != Highlight) platform::playSound(media::sound_hover);
    Highlight = index;
    MenuScene->setAccessibleFocus(index);
}

void Move(MenuKey key) {
    const std::vector<const SceneRow*> rows = HotRows();
    const std::vector<MenuItemBox> boxes = CurrentBoxes(rows);
    int from = Highlight;
    // Keys pressed while the pointer lights an item carry on from that item.
    if (from < 0) {
        for (int i = 0; i < static_cast<int>(rows.size()); ++i)
            if (HoverFlag(rows[i]->hoverFlag) != 0) from = i;
    }
    int to;
    if (from < 0) {
        const std::vector<int> order = MenuReadingOrder(boxes);
        to = key == MenuKey::Previous ? order.back() : order.front();
    } else {
        to = MenuNeighbour(boxes, from, key);
    }
    LightItem(to);
}

void Activate() {
    if (Highlight < 0) return;
    const std::int32_t id = App.*HotRows()[Highlight]->slot;
    OnObjectLeftReleased(id, id);
}

class MenuKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !MenuScene) return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier && key->key() == Qt::Key_M) {
            if (!key->isAutoRepeat()) OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
            return true;
        }
        switch (key->key()) {
            case Qt::Key_Left:
                Move(MenuKey::Left);
                return true;
            case Qt::Key_Right:
                Move(MenuKey::Right);
                return true;
            case Qt::Key_Up:
                Move(MenuKey::Up);
                return true;
            case Qt::Key_Down:
                Move(MenuKey::Down);
                return true;
            case Qt::Key_Tab:
                Move(modifiers & Qt::ShiftModifier ? MenuKey::Previous : MenuKey::Next);
                return true;
            case Qt::Key_Backtab:
                Move(MenuKey::Previous);
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Space:
                if (!key->isAutoRepeat()) Activate();
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }
};

// Ctrl+M switches the music from the program's other windows too (a subject window, the settings
// window), as it does on the menu. An activity's window keeps its keys: its songs pause and resume the
// music themselves.
class MusicKeyFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !MenuScene || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::ControlModifier || key->key() != Qt::Key_M)
            return false;
        auto* window = qobject_cast<platform::Window*>(static_cast<QWidget*>(watched)->window());
        if (!window || window == MainWindow) return false;
        if (!key->isAutoRepeat()) OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId);
        return true;
    }
};

}  // namespace

namespace {

// The menu's items for a screen reader: each picture's name as a child reads it, pressed as a click.
void NameMenuItems() {
    std::vector<platform::AnimationBox::AccessibleSprite> items;
    for (const SceneRow* row : HotRows()) {
        std::string name;
        switch (row->action) {
            case MenuAction::Subject:
                name = row->subject ? row->subject : "";
                break;
            case MenuAction::WebPage:
                name = "官方网站";
                break;
            case MenuAction::Settings:
                name = "设置";
                break;
            case MenuAction::HelpFile:
                name = "帮助";
                break;
            case MenuAction::SwitchMusic:
                name = "音乐开关";
                break;
            case MenuAction::None:
                break;
        }
        const std::int32_t id = App.*row->slot;
        items.push_back({id, name, [id] { OnObjectLeftReleased(id, id); }});
    }
    items.push_back(
        {App.SoundToggleId, "音乐开关", [] { OnObjectLeftReleased(App.SoundToggleId, App.SoundToggleId); }});
    MenuScene->setAccessibleSprites(std::move(items));
}

}  // namespace

void InstallMenuKeyboard() {
    Highlight = -1;
    NameMenuItems();
    QWidget* window = MenuScene->window();
    window->installEventFilter(new MenuKeyFilter(window));
    static MusicKeyFilter* everywhere = nullptr;
    if (!everywhere) {
        everywhere = new MusicKeyFilter(qApp);
        qApp->installEventFilter(everywhere);
    }
}

int KeyboardHighlight() { return Highlight; }

void ForgetKeyboardHighlight() {
    Highlight = -1;
    if (MenuScene) MenuScene->setAccessibleFocus(-1);
}
