// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/window/controls.h"

namespace platform {

namespace {

// Escape and a close through the window system count as "not OK" even on a box whose only button
// is OK, which Qt would otherwise treat as if that button had been pressed.
class DismissableMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool dismissed = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) dismissed = true;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        dismissed = true;
        QMessageBox::closeEvent(event);
        if (!event->isAccepted()) {
            event->accept();
            done(QMessageBox::Cancel);
        }
    }
};

QMessageBox::Icon iconFor(int style) {
    switch (style & 0xF0) {
        case kMessageBoxIconStop:
            return QMessageBox::Critical;
        case kMessageBoxIconQuestion:
            return QMessageBox::Question;
        case 48:
            return QMessageBox::Warning;
        case 64:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

int messageBox(const std::string& text, int style, const std::string& title) {
    // Texts are written with CR LF line breaks; a label shows a bare CR as a stray glyph.
    QString body = QString::fromStdString(text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    DismissableMessageBox box(iconFor(style), QString::fromStdString(title), body, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    if ((style & 0x0F) == kMessageBoxOkCancel) {
        box.addButton(QMessageBox::Cancel);
        box.setEscapeButton(QMessageBox::Cancel);
    }
    box.setDefaultButton(ok);
    box.exec();
    return box.clickedButton() == ok && !box.dismissed ? 0 : 2;
}

}  // namespace platform
