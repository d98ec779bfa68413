// SPDX-License-Identifier: GPL-3.0-or-later
// A top-level window destroyed by someone else (a window-system tool or another client calling
// XDestroyWindow on it) leaves Qt holding a widget with no window behind it: a modal activity would keep
// its nested event loop running over a subject window that can no longer be reached, and a destroyed
// main window would leave the process running with nothing on the screen. The window system says so
// with a DestroyNotify for a window Qt still counts as its own; the widget is then ended the way its own
// exit control ends it, so the program goes on (an activity or subject window closed) or ends cleanly
// (the main window closed).
#include "platform/window/outside_destroy.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "platform/window/window.h"

namespace platform {

namespace {

// The window of the catalogue a top-level widget shows (the widget itself, or inside a scaling host).
Window* windowShownBy(QWidget* widget) {
    Window* window = qobject_cast<Window*>(widget);
    return window ? window : widget->findChild<Window*>();
}

// Ends `widget`, whose window the window system no longer has.
void endGoneWindow(QWidget* widget) {
    if (auto* dialog = qobject_cast<QDialog*>(widget)) {
        dialog->reject();  // ends its exec(); its owner carries on
        return;
    }
    Window* window = windowShownBy(widget);
    if (!window) {
        widget->close();
        return;
    }
    if (window != Window::mainWindow()) {
        window->requestClose();
        return;
    }
    // Without its main window the program cannot go on: every window ends, the open ones over it first
    // (each modal one runs a loop of its own), and the program then ends the way it always does.
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(other); dialog && dialog->isVisible()) dialog->reject();
        if (Window* shown = windowShownBy(other)) shown->requestClose();
    }
}

class OutsideDestroyWatch : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const xcb_window_t gone = reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            // Windows Qt destroys itself are no longer the widget's by the time the news arrives, or
            // belong to passing windows (a tooltip's platform window goes whenever it hides): only a
            // shown activity or window of the catalogue counts.
            if (!widget->testAttribute(Qt::WA_WState_Created) || widget->internalWinId() != gone) continue;
            if (!widget->isVisible() || (!qobject_cast<QDialog*>(widget) && !windowShownBy(widget))) continue;
            std::fprintf(stderr, "kalindo: window \"%s\" was destroyed from outside; closing it\n",
                         qPrintable(widget->windowTitle()));
            // Not from inside the event filter: the widget may start a nested loop or delete itself.
            QTimer::singleShot(0, widget, [widget] { endGoneWindow(widget); });
        }
        return false;
    }
};

}  // namespace

void watchWindowsDestroyedOutside() {
    static OutsideDestroyWatch* watch = nullptr;
    if (watch || !qApp || QApplication::platformName() != QLatin1String("xcb")) return;
    watch = new OutsideDestroyWatch;
    qApp->installNativeEventFilter(watch);
}

}  // namespace platform
