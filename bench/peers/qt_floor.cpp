// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of any Qt Widgets program on this machine: a frameless window of Kalindo's size with one
// colour and nothing else. The bench starts it like the others, to show how much of a start-up time is
// the toolkit's own.
#include <QApplication>
#include <QPalette>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x66, 0x99));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(900, 675);
    window.show();
    return app.exec();
}
