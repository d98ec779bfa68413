// SPDX-License-Identifier: GPL-3.0-or-later
#include "keys.h"

#include <QAccessible>
#include <QFocusEvent>
#include <cmath>

namespace zlkfs {

namespace {

bool alive(const std::vector<QRectF>& choices, int i) {
    return i >= 0 && i < static_cast<int>(choices.size()) && !choices[static_cast<size_t>(i)].isEmpty();
}

int firstAlive(const std::vector<QRectF>& choices, int from, int step) {
    for (int i = from; i >= 0 && i < static_cast<int>(choices.size()); i += step)
        if (alive(choices, i)) return i;
    return -1;
}

int closest(const std::vector<QRectF>& choices, QPointF here) {
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        if (!alive(choices, i)) continue;
        const QPointF d = choices[static_cast<size_t>(i)].center() - here;
        const double distance = std::hypot(d.x(), d.y());
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

int KeyChoices::nearest(const std::vector<QRectF>& choices, int from, int arrow) {
    if (!alive(choices, from)) return -1;
    return nearestTo(choices, choices[static_cast<size_t>(from)].center(), from, arrow);
}

int KeyChoices::nearestTo(const std::vector<QRectF>& choices, QPointF here, int skip, int arrow) {
    int best = -1;
    double bestScore = 0;
    for (int i = 0; i < static_cast<int>(choices.size()); ++i) {
        if (i == skip || !alive(choices, i)) continue;
        const QPointF d = choices[static_cast<size_t>(i)].center() - here;
        double along = 0, across = 0;
        switch (arrow) {
            case Qt::Key_Left:
                along = -d.x(), across = d.y();
                break;
            case Qt::Key_Right:
                along = d.x(), across = d.y();
                break;
            case Qt::Key_Up:
                along = -d.y(), across = d.x();
                break;
            case Qt::Key_Down:
                along = d.y(), across = d.x();
                break;
            default:
                return -1;
        }
        if (along < 1) continue;
        const double score = along + 2 * std::abs(across);
        if (best < 0 || score < bestScore) {
            best = i;
            bestScore = score;
        }
    }
    return best;
}

KeyChoices::Result KeyChoices::key(int key, Qt::KeyboardModifiers modifiers,
                                   const std::vector<QRectF>& choices, const std::function<void(int)>& take) {
    const bool back = key == Qt::Key_Backtab || (key == Qt::Key_Tab && (modifiers & Qt::ShiftModifier));
    const bool wasShown = m_shown;
    // A ringed choice that went (a pair joined): the arrows go on from where it was.
    const bool gone = m_current >= 0 && !alive(choices, m_current);
    const int was = m_current;
    if (!alive(choices, m_current)) m_current = -1;
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab: {
            m_shown = true;
            const int step = back ? -1 : 1;
            const int from = gone            ? was + step
                             : m_current < 0 ? (back ? static_cast<int>(choices.size()) - 1 : 0)
                                             : m_current + step;
            const int next = firstAlive(choices, from, step);
            if (next < 0) {
                m_current = -1;
                return Result::LeftEnd;
            }
            m_current = next;
            m_where = choices[static_cast<size_t>(m_current)].center();
            return Result::Moved;
        }
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: {
            m_shown = true;
            if (gone) {
                m_current = nearestTo(choices, m_where, -1, key);
                if (m_current < 0) m_current = firstAlive(choices, 0, 1);
                if (m_current >= 0) m_where = choices[static_cast<size_t>(m_current)].center();
                return m_current < 0 ? Result::Ignored : Result::Moved;
            }
            if (m_current < 0) {
                m_current = firstAlive(choices, 0, 1);
                if (m_current >= 0) m_where = choices[static_cast<size_t>(m_current)].center();
                return m_current < 0 ? Result::Ignored : Result::Moved;
            }
            const int next = nearest(choices, m_current, key);
            if (next >= 0) m_current = next;
            m_where = choices[static_cast<size_t>(m_current)].center();
            return next >= 0 || !wasShown ? Result::Moved : Result::Ignored;
        }
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_shown = true;
            if (m_current < 0) {
                // The first key shows where the ring is (or, after its choice went, the nearest);
                // it takes nothing yet.
                m_current = gone ? closest(choices, m_where) : firstAlive(choices, 0, 1);
                if (m_current >= 0) m_where = choices[static_cast<size_t>(m_current)].center();
                return m_current < 0 ? Result::Ignored : Result::Moved;
            }
            take(m_current);
            return Result::Taken;
        default:
            return Result::Ignored;
    }
}

void KeyChoices::enter(const std::vector<QRectF>& choices, bool forward) {
    m_shown = true;
    m_current =
        forward ? firstAlive(choices, 0, 1) : firstAlive(choices, static_cast<int>(choices.size()) - 1, -1);
}

void KeyChoices::paint(QPainter& p, const std::vector<QRectF>& choices, double radius) const {
    if (!m_shown || !alive(choices, m_current)) return;
    paintRing(p, choices[static_cast<size_t>(m_current)].adjusted(-3, -3, 3, 3), radius);
}

void KeyChoices::paintRing(QPainter& p, const QRectF& r, double radius) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    // The kit buttons' focus ring: blue with a white rim, seen on any colour.
    p.setPen(QPen(Qt::white, 8));
    p.drawRoundedRect(r, radius, radius);
    p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 5));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

ChoicePage::ChoicePage(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }

void ChoicePage::keyPressEvent(QKeyEvent* e) {
    const std::vector<QRectF> now = choices();
    switch (m_keys.key(e->key(), e->modifiers(), now, [this](int i) { takeChoice(i); })) {
        case KeyChoices::Result::Ignored:
            QWidget::keyPressEvent(e);  // Escape and the rest go on to the window
            return;
        case KeyChoices::Result::LeftEnd:
            update();
            QWidget::focusNextPrevChild(e->key() == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
            return;
        case KeyChoices::Result::Moved: {
            const QString name = m_keys.current() >= 0 ? choiceName(m_keys.current()) : QString();
            if (!name.isEmpty()) {
                setAccessibleDescription(name);
                QAccessibleEvent event(this, QAccessible::DescriptionChanged);
                QAccessible::updateAccessibility(&event);
            }
            update();
            return;
        }
        case KeyChoices::Result::Taken:
            update();
            return;
    }
}

bool ChoicePage::focusNextPrevChild(bool next) {
    // Tab on the page itself steps through its choices (keyPressEvent); from its buttons it moves on.
    if (hasFocus()) return false;
    return QWidget::focusNextPrevChild(next);
}

void ChoicePage::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    // A window that opens hands its first focus out as if by Tab: only a focus that comes back to the
    // page by Tab (from its buttons) shows the ring at once.
    if (m_hadFocus && (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)) {
        m_keys.enter(choices(), e->reason() == Qt::TabFocusReason);
        update();
    }
}

void ChoicePage::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason) m_hadFocus = true;
}

void ChoicePage::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    setFocus(Qt::OtherFocusReason);
}

}  // namespace zlkfs
