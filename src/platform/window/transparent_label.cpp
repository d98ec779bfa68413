// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMouseEvent>

#include "platform/window/controls.h"

namespace platform {

TransparentLabel::TransparentLabel(QWidget* parent, int x, int y, int width, int height) : QWidget(parent) {
    setGeometry(x, y, width, height);
    // Nothing is painted and no background is filled, so whatever lies below shows through; the label
    // only takes the pointer over its own area.
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    m_handle = registerHandle(this);
    show();
}

void TransparentLabel::setLeftPressedHandler(std::function<void(int, int)> handler) {
    m_pressed = std::move(handler);
}

void TransparentLabel::setPointerMovedHandler(std::function<void(int, int)> handler) {
    m_moved = std::move(handler);
}

void TransparentLabel::setLeftReleasedHandler(std::function<void(int, int)> handler) {
    m_released = std::move(handler);
}

void TransparentLabel::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_pressed) m_pressed(at.x(), at.y());
}

void TransparentLabel::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (m_moved) m_moved(at.x(), at.y());
}

void TransparentLabel::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_released) m_released(at.x(), at.y());
}

}  // namespace platform
