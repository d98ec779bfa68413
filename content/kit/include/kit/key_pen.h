// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tracing from the keyboard, for a child without a mouse. The page gives the stroke to be traced as a
// line in its widget's coordinates; while Space or Enter is held the pen runs along it by itself, and
// while an arrow key is held (or two, for a slant) the pen moves on only where the line runs that way,
// so the arrows trace the stroke's direction as a finger does. The pen never leaves the line and never
// goes back; at the stroke's end it stops, and the next stroke begins with the next press.
//
//   m_pen = new kit::KeyPen(canvas, [this](QPointF at) { touch(at); }, [this] { strokeDone(); });
//   m_pen->setStroke(lineOnScreen);
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineF>
#include <QObject>
#include <QPointF>
#include <QTimer>
#include <QWidget>
#include <cmath>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace kit {

class KeyPen : public QObject {
public:
    // Logical pixels the pen moves each tick (every kTickMs): ~250 px a second, a digit's stroke in
    // one to two seconds.
    static constexpr int kTickMs = 20;
    static constexpr qreal kStep = 5;

    // Keys pressed on `target` drive the pen (it is made focusable); `moved` is told each new place,
    // `ended` when the pen reaches the stroke's end.
    KeyPen(QWidget* target, std::function<void(QPointF)> moved, std::function<void()> ended)
        : QObject(target), m_target(target), m_moved(std::move(moved)), m_ended(std::move(ended)) {
        if (target->focusPolicy() == Qt::NoFocus) target->setFocusPolicy(Qt::StrongFocus);
        target->installEventFilter(this);
        m_timer.setInterval(kTickMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }

    // The stroke to trace next, the pen at its start (no line: nothing to trace). Keys held now wait
    // to be let go and pressed again.
    void setStroke(std::vector<QPointF> line) {
        m_line = std::move(line);
        m_at = 0;
        ++m_generation;
        m_waitForRelease = !m_held.empty() || m_follow;
        m_timer.stop();
    }
    // Told the first time the keyboard reaches the drawing (Tab): where the page says how the keys write.
    void setOnArrived(std::function<void()> arrived) { m_arrived = std::move(arrived); }
    // Where the pen is on the line, and whether it is moving now.
    QPointF position() const { return pointAt(m_at); }
    bool moving() const { return m_timer.isActive(); }
    // The keyboard is at the drawing (reached with Tab, or a pen key used): the page shows it with a
    // ring, as the kit's buttons do.
    bool used() const { return m_used && m_target->hasFocus(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_target) return false;
        if (event->type() == QEvent::FocusOut) {
            release();
            m_target->update();
            return false;
        }
        if (event->type() == QEvent::FocusIn) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            m_used = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
            if (m_used && m_arrived) std::exchange(m_arrived, {})();
            m_target->update();
            return false;
        }
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
        // Keys a focused child left unused come up to the drawing too: only its own keys drive the pen.
        if (!m_target->hasFocus()) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const bool follow =
            key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!follow && !arrow(key->key())) return false;
        m_used = true;
        if (key->isAutoRepeat()) return true;  // the key is still held: the tick moves the pen
        const bool down = event->type() == QEvent::KeyPress;
        if (follow)
            m_follow = down;
        else if (down)
            m_held.insert(key->key());
        else
            m_held.erase(key->key());
        if (m_held.empty() && !m_follow) {
            m_waitForRelease = false;
            m_timer.stop();
        } else if (down && !m_waitForRelease && !m_line.empty()) {
            if (!m_timer.isActive()) m_timer.start();
            tick();  // a tap moves the pen at once, not a tick later
        }
        m_target->update();
        return true;
    }

private:
    static bool arrow(int key) {
        return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
    }
    void release() {
        m_held.clear();
        m_follow = false;
        m_waitForRelease = false;
        m_timer.stop();
    }
    qreal length() const {
        qreal n = 0;
        for (size_t i = 1; i < m_line.size(); ++i) n += QLineF(m_line[i - 1], m_line[i]).length();
        return n;
    }
    QPointF pointAt(qreal s) const {
        if (m_line.empty()) return {};
        for (size_t i = 1; i < m_line.size(); ++i) {
            const qreal piece = QLineF(m_line[i - 1], m_line[i]).length();
            if (s <= piece && piece > 0) return m_line[i - 1] + (m_line[i] - m_line[i - 1]) * (s / piece);
            s -= piece;
        }
        return m_line.back();
    }
    // Whether the held arrows point the way the line runs just ahead of the pen (within ~65°), or a
    // little further on: at a corner the arrow of the next leg takes the pen round it.
    bool arrowsAgree() const {
        QPointF want;
        for (int key : m_held)
            want += key == Qt::Key_Left    ? QPointF(-1, 0)
                    : key == Qt::Key_Right ? QPointF(1, 0)
                    : key == Qt::Key_Up    ? QPointF(0, -1)
                                           : QPointF(0, 1);
        const auto agrees = [&](qreal from, qreal to) {
            const QPointF way = pointAt(m_at + to) - pointAt(m_at + from);
            const qreal a = std::hypot(want.x(), want.y()), b = std::hypot(way.x(), way.y());
            return a > 0 && b > 0 && (want.x() * way.x() + want.y() * way.y()) / (a * b) > 0.42;
        };
        return agrees(0, kStep) || agrees(kStep, 3 * kStep);
    }
    void tick() {
        if (m_line.empty() || m_waitForRelease) return m_timer.stop();
        if (!m_follow && !arrowsAgree()) return;  // held the wrong way: the pen waits on the line
        const qreal end = length();
        m_at = std::min(end, m_at + kStep);
        const int generation = m_generation;
        if (m_moved) m_moved(pointAt(m_at));
        if (generation != m_generation) return;  // the page moved on to another stroke
        m_target->update();
        if (m_at >= end) {
            m_timer.stop();
            m_waitForRelease = true;
            if (m_ended) m_ended();
        }
    }

    QWidget* m_target;
    std::function<void(QPointF)> m_moved;
    std::function<void()> m_ended, m_arrived;
    QTimer m_timer;
    std::vector<QPointF> m_line;
    qreal m_at = 0;
    int m_generation = 0;
    std::set<int> m_held;
    bool m_follow = false, m_waitForRelease = false, m_used = false;
};

}  // namespace kit
