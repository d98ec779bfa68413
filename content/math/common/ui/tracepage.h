// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 写一写: a digit to trace with a finger, the mouse or the keys (kit/key_pen.h: Space or Enter runs the
// pen along the stroke while held, the arrows move it where the line runs their way), stroke after
// stroke from the green dot; 看一看 shows it written.
#include <functional>

#include "digits.h"
#include "page.h"

namespace kit {
class KeyPen;
}

namespace sxxxs {

class TracePage : public QWidget {
public:
    TracePage(kit::Activity& a, std::function<void()> back);
    const Tracer& tracer() const { return m_tracer; }
    // The drawing the keys and the finger trace on (it takes the keyboard's focus).
    QWidget* canvas() const;
    void choose(int digit);

private:
    QRectF box() const { return QRectF(300, 24, 260, 416); }
    QPointF toScreen(const QPointF& u) const;
    QPointF toBox(const QPointF& s) const;
    double demoLength() const;
    void demonstrate();
    void touch(QPointF at, bool byPen);
    // Gives the keyboard's pen the stroke being traced, from where the tracing has got to.
    void penOnStroke();
    void paint(QPainter& p);

    kit::Activity& m_a;
    Tracer m_tracer;
    Canvas* m_canvas;
    kit::KeyPen* m_pen;
    std::vector<kit::PictureButton*> m_buttons;
    QTimer* m_timer;
    double m_demo = -1;
};

}  // namespace sxxxs
