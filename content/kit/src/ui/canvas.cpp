// SPDX-License-Identifier: GPL-3.0-or-later
#include <kit/canvas.h>

#include <QMouseEvent>

namespace kit {

Canvas::Canvas(Paint paint, QWidget* parent) : QWidget(parent), m_paint(std::move(paint)) {}

void Canvas::setPaint(Paint paint) {
    m_paint = std::move(paint);
    update();
}

void Canvas::setOnPress(Touch touch) { m_press = std::move(touch); }

void Canvas::setOnMove(Touch touch) { m_move = std::move(touch); }

void Canvas::setOnRelease(Touch touch) { m_release = std::move(touch); }

bool Canvas::touchable() const { return m_press || m_move || m_release; }

void Canvas::paintEvent(QPaintEvent*) {
    if (!m_paint) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Pictures scaled into a drawing stay smooth.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    m_paint(p, QRectF(rect()));
}

// A canvas given no touch handler leaves the mouse to its parent, as a plain widget does; one given any
// takes every press, so a stray right click does not reach the page beneath.
void Canvas::mousePressEvent(QMouseEvent* e) {
    if (!touchable()) return e->ignore();
    if (e->button() == Qt::LeftButton && m_press) m_press(e->position());
}

void Canvas::mouseMoveEvent(QMouseEvent* e) {
    if (!touchable()) return e->ignore();
    if ((e->buttons() & Qt::LeftButton) && m_move) m_move(e->position());
}

void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    if (!touchable()) return e->ignore();
    if (e->button() == Qt::LeftButton && m_release) m_release(e->position());
}

}  // namespace kit
