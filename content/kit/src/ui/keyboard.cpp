// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include "kit/widgets.h"

namespace kit::keyboard {
namespace {

bool movesOrTakes(int key) {
    switch (key) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return true;
        default:
            return false;
    }
}

// Watches every input event of the application (before it is delivered, so the widget a Tab moves
// the focus to already knows the keys are in use when it paints).
class Watch : public QObject {
public:
    bool keys = false;
    void set(bool inUse) {
        if (keys == inUse) return;
        keys = inUse;
        if (QWidget* focus = QApplication::focusWidget()) focus->update();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                if (movesOrTakes(static_cast<QKeyEvent*>(event)->key())) set(true);
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
            case QEvent::TouchBegin:
                set(false);
                break;
            default:
                break;
        }
        return false;
    }
};

Watch* watch() {
    // One per application object (tests make more than one in a process).
    static QPointer<Watch> w;
    if (!w && QCoreApplication::instance()) {
        w = new Watch;
        w->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(w);
    }
    return w;
}

}  // namespace

bool ringShown(const QWidget* w) {
    const Watch* watching = watch();
    return w && w->hasFocus() && watching && watching->keys;
}

void watchInput() { watch(); }

void focusIn(QWidget* w, const QFocusEvent* event) {
    if (event->reason() == Qt::ActiveWindowFocusReason)
        if (Watch* watching = watch()) watching->set(false);
    w->update();
}

bool pressKey(const QKeyEvent* event, const std::function<void()>& press) {
    switch (event->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (!event->isAutoRepeat()) press();
            return true;
        default:
            return false;
    }
}

}  // namespace kit::keyboard

namespace kit {

bool focusRingShown(const QWidget* widget) { return keyboard::ringShown(widget); }

}  // namespace kit
