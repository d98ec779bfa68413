// SPDX-License-Identifier: GPL-3.0-or-later
// A content module with a window of its own: the entry shows a small Qt window and returns once the
// window has been closed, the way a real activity runs its own event loop inside the program's.
// Nothing may be thrown across the entry, so the whole body is wrapped.
#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

extern "C" {
#include "marker.h"
}

extern "C" __attribute__((visibility("default"))) void ENTRY_NAME(void) {
    try {
        write_marker(KALINDO_STR(ENTRY_NAME) " started");
        auto* window = new QWidget;
        window->setObjectName("kalindo-testmodule-window");
        window->setWindowTitle("testmodule");
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->resize(240, 120);
        auto* layout = new QVBoxLayout(window);
        auto* done = new QPushButton("done", window);
        layout->addWidget(done);
        QObject::connect(done, &QPushButton::clicked, window, &QWidget::close);
        QEventLoop loop;
        QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
        window->show();
        loop.exec();
        write_marker(KALINDO_STR(ENTRY_NAME) " returned");
    } catch (...) {
    }
}
