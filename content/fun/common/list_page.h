// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first screen of a collection: big picture buttons, twelve to a screen (four by three), with
// arrows to the next twelve when there are more.
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include <kit/widgets.h>

namespace ylzhs {

struct ListItem {
    QString picture;  // a Noto picture, or empty with `paint`
    QString caption;
    std::function<void(QPainter&, const QRectF&)> paint;
};

class ListPage : public QWidget {
    Q_OBJECT
public:
    ListPage(std::vector<ListItem> items, std::function<void(int)> open, int firstScreen = 0,
             QWidget* parent = nullptr);
    int screen() const { return m_screen; }
    kit::PictureButton* button(int index) const;  // among the buttons shown now

protected:
    void resizeEvent(QResizeEvent*) override;
    void paintEvent(QPaintEvent*) override;

private:
    void show(int screen);
    std::vector<ListItem> m_items;
    std::function<void(int)> m_open;
    std::vector<kit::PictureButton*> m_buttons;
    kit::PictureButton* m_prev = nullptr;
    kit::PictureButton* m_next = nullptr;
    int m_screen = 0;
};

// Keeps `thing` alive as long as `owner` (the activity): the pages' callbacks hold it weakly.
void keepAlive(QObject* owner, std::shared_ptr<void> thing);

// The arrows used across the pages: a fat triangle pointing left or right.
void paintArrow(QPainter& p, const QRectF& r, bool right);

}  // namespace ylzhs
