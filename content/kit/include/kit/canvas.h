// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A widget drawn by a function: the simplest page part there is, for a prompt, a picture of things to
// count, a status line or a button's whole face.
//
//   auto* art = new kit::Canvas([](QPainter& p, const QRectF& r) { kit::art::drawStar(p, r.center(), 40); },
//                               page);
//
// A canvas without touch handlers leaves presses to its parent widget, as any plain widget does (a face
// drawn over a button that should let the mouse through to what lies beneath as well sets
// Qt::WA_TransparentForMouseEvents). Give it a handler and it takes the touches itself.
#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QWidget>
#include <functional>

namespace kit {

class Canvas : public QWidget {
public:
    using Paint = std::function<void(QPainter&, const QRectF&)>;
    using Touch = std::function<void(QPointF)>;

    // `paint` draws into the canvas's own rectangle, antialiased; an empty one draws nothing.
    explicit Canvas(Paint paint = {}, QWidget* parent = nullptr);
    // The same, parent first.
    Canvas(QWidget* parent, Paint paint = {}) : Canvas(std::move(paint), parent) {}
    void setPaint(Paint paint);

    // Left-button press, move while pressed and release, in the canvas's coordinates.
    void setOnPress(Touch touch);
    void setOnMove(Touch touch);
    void setOnRelease(Touch touch);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool touchable() const;
    Paint m_paint;
    Touch m_press, m_move, m_release;
};

}  // namespace kit
