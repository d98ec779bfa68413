// SPDX-License-Identifier: GPL-3.0-or-later
#include "list_page.h"

#include <QPainter>
#include <QPainterPath>

#include <kit/activity.h>
#include <kit/art.h>
#include <kit/style.h>

namespace ylzhs {

namespace {
constexpr int kPerScreen = 12;
constexpr int kColumns = 4;
}  // namespace

void keepAlive(QObject* owner, std::shared_ptr<void> thing) {
    struct Keeper : QObject {
        std::shared_ptr<void> held;
    };
    auto* keeper = new Keeper;
    keeper->held = std::move(thing);
    keeper->setParent(owner);
}

void paintArrow(QPainter& p, const QRectF& r, bool right) {
    kit::art::drawPointer(p, r, kit::style::kAccent, kit::style::kInk, right);
}

ListPage::ListPage(std::vector<ListItem> items, std::function<void(int)> open, int firstScreen,
                   QWidget* parent)
    : QWidget(parent), m_items(std::move(items)), m_open(std::move(open)) {
    resize(kit::kStageSize);
    m_prev = new kit::PictureButton(QString(), QString(), this);
    m_prev->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, false); });
    m_next = new kit::PictureButton(QString(), QString(), this);
    m_next->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, true); });
    connect(m_prev, &kit::PictureButton::clicked, this, [this] { show(m_screen - 1); });
    connect(m_next, &kit::PictureButton::clicked, this, [this] { show(m_screen + 1); });
    show(firstScreen);
}

kit::PictureButton* ListPage::button(int index) const {
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[index] : nullptr;
}

void ListPage::show(int screen) {
    const int screens = std::max(1, (static_cast<int>(m_items.size()) + kPerScreen - 1) / kPerScreen);
    m_screen = std::clamp(screen, 0, screens - 1);
    // Hidden at once: the old screen's buttons are only deleted later, and were left standing (and
    // taking taps) wherever the new screen has fewer.
    for (auto* b : m_buttons) {
        b->hide();
        b->deleteLater();
    }
    m_buttons.clear();
    const int first = m_screen * kPerScreen;
    const int last = std::min(static_cast<int>(m_items.size()), first + kPerScreen);
    for (int i = first; i < last; ++i) {
        const ListItem& item = m_items[i];
        auto* b = new kit::PictureButton(item.picture, item.caption, this);
        if (item.paint) b->setPainter(item.paint);
        b->setColor(kit::style::bright(i));
        connect(b, &kit::PictureButton::clicked, this, [this, i] { m_open(i); });
        b->show();
        m_buttons.push_back(b);
    }
    m_prev->setVisible(m_screen > 0);
    m_next->setVisible(m_screen < screens - 1);
    resizeEvent(nullptr);
}

void ListPage::resizeEvent(QResizeEvent*) {
    // Whether the arrows are meant to show (isHidden): before the page itself is shown, isVisible()
    // is false for both, and the buttons were laid over the arrow to the next screen.
    const bool arrows = !m_prev->isHidden() || !m_next->isHidden();
    const int side = arrows ? 80 : 30;
    const QRect area(side, 24, width() - 2 * side, height() - 70);
    const int rows = 3;
    const int gap = 16;
    const int w = (area.width() - (kColumns - 1) * gap) / kColumns;
    const int h = (area.height() - (rows - 1) * gap) / rows;
    for (size_t i = 0; i < m_buttons.size(); ++i) {
        const int r = static_cast<int>(i) / kColumns;
        const int c = static_cast<int>(i) % kColumns;
        m_buttons[i]->setGeometry(area.left() + c * (w + gap), area.top() + r * (h + gap), w, h);
    }
    m_prev->setGeometry(8, height() / 2 - 40, 64, 80);
    m_next->setGeometry(width() - 72, height() / 2 - 40, 64, 80);
    m_prev->raise();
    m_next->raise();
}

void ListPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kit::style::kPaper);
}

}  // namespace ylzhs
