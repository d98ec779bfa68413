// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/parent_gate.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/window/window.h"

namespace platform {

namespace {

constexpr int kWidth = 380;
constexpr int kCornerRadius = 24;
constexpr int kMaxDigits = 4;

// The colours of the activities' windows, so that the gate looks like part of the program.
const QColor kPaper{0xFF, 0xF8, 0xE7};
const QColor kEdge{0x5B, 0xB8, 0xE8};

const char kStyleSheet[] = R"(
QWidget { font-family: "Noto Sans CJK SC"; }
QLabel { color: #3A2E28; }
QLabel#parentGateTitle { font-size: 24px; font-weight: bold; }
QLabel#parentGatePrompt { font-size: 16px; }
QLabel#parentGateQuestion { font-size: 38px; font-weight: bold; color: #1E6FA8; }
QLabel#parentGateAnswer { font-size: 32px; font-weight: bold; background: white;
                          border: 2px solid #5BB8E8; border-radius: 12px; }
QLabel#parentGateMessage { font-size: 16px; color: #D9631E; }
QPushButton { font-size: 26px; color: #3A2E28; background: #FFE0B2; border: none; border-radius: 12px; }
QPushButton:pressed { background: #FFC680; }
QPushButton#parentGateErase { font-size: 18px; }
QPushButton#parentGateConfirm { font-size: 20px; color: white; background: #4CAF50; }
QPushButton#parentGateConfirm:pressed { background: #3B8E3F; }
QPushButton#parentGateCancel { font-size: 20px; background: #E3E3E3; }
QPushButton#parentGateCancel:pressed { background: #CFCFCF; }
)";

// The program's window that the gate is modal over: the one with the keyboard, else the main window.
QWidget* topmostWindow() {
    if (QWidget* active = QApplication::activeWindow()) return active;
    return Window::mainWindow();
}

QPainterPath outline(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, kCornerRadius, kCornerRadius);
    return path;
}

class ParentGateDialog : public QDialog {
public:
    ParentGateDialog(QWidget* owner, const ParentGateTexts& texts,
                     const std::function<ParentGateQuestion()>& nextQuestion, int tries)
        : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
          m_texts(texts),
          m_nextQuestion(nextQuestion),
          m_triesLeft(tries) {
        setObjectName(QStringLiteral("parentGate"));
        setWindowTitle(QString::fromStdString(texts.title));
        setWindowModality(Qt::ApplicationModal);
        setStyleSheet(QString::fromUtf8(kStyleSheet));
        // The digits come to the window itself, whichever pad key was pressed last.
        setFocusPolicy(Qt::StrongFocus);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(28, 22, 28, 24);
        column->setSpacing(10);
        column->addWidget(label("parentGateTitle", texts.title));
        column->addWidget(label("parentGatePrompt", texts.prompt));
        m_question = label("parentGateQuestion", {});
        column->addWidget(m_question);
        m_answer = label("parentGateAnswer", {});
        m_answer->setFixedHeight(58);
        column->addWidget(m_answer);
        m_message = label("parentGateMessage", {});
        // Kept in place when empty, so that the pad does not move when the message comes and goes.
        m_message->setFixedHeight(24);
        column->addWidget(m_message);

        auto* pad = new QGridLayout;
        pad->setSpacing(8);
        for (int digit = 1; digit <= 9; ++digit) {
            pad->addWidget(digitKey(digit), (digit - 1) / 3, (digit - 1) % 3);
        }
        QPushButton* erase = key("parentGateErase", QString::fromStdString(texts.erase));
        connect(erase, &QPushButton::clicked, this, [this] { eraseDigit(); });
        pad->addWidget(digitKey(0), 3, 0, 1, 2);
        pad->addWidget(erase, 3, 2);
        column->addLayout(pad);

        auto* actions = new QHBoxLayout;
        actions->setSpacing(12);
        QPushButton* cancel = key("parentGateCancel", QString::fromStdString(texts.cancel));
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        QPushButton* confirm = key("parentGateConfirm", QString::fromStdString(texts.confirm));
        connect(confirm, &QPushButton::clicked, this, [this] { check(); });
        actions->addWidget(cancel);
        actions->addWidget(confirm);
        column->addSpacing(4);
        column->addLayout(actions);

        ask();
        setFixedWidth(kWidth);
        adjustSize();
        setFixedSize(size());
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            typeDigit(key - Qt::Key_0);
        } else if (key == Qt::Key_Backspace) {
            eraseDigit();
        } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            check();
        } else {
            QDialog::keyPressEvent(event);  // Escape rejects
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPainterPath path = outline(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        painter.fillPath(path, kPaper);
        painter.setPen(QPen(kEdge, 3));
        painter.drawPath(path);
    }

    void resizeEvent(QResizeEvent* event) override {
        QDialog::resizeEvent(event);
        setMask(QRegion(outline(QRectF(rect())).toFillPolygon().toPolygon()));
    }

    void showEvent(QShowEvent* event) override {
        QDialog::showEvent(event);
        centre();
        // Where no window manager hands out the focus, the digits would otherwise go nowhere.
        activateWindow();
        setFocus(Qt::ActiveWindowFocusReason);
    }

private:
    QLabel* label(const char* name, const std::string& text) {
        auto* result = new QLabel(QString::fromStdString(text), this);
        result->setObjectName(QString::fromLatin1(name));
        result->setAlignment(Qt::AlignCenter);
        return result;
    }

    QPushButton* key(const char* name, const QString& text) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QString::fromLatin1(name));
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(52);
        button->setCursor(Qt::PointingHandCursor);
        return button;
    }

    QPushButton* digitKey(int digit) {
        QPushButton* button =
            key(qPrintable(QStringLiteral("parentGateKey%1").arg(digit)), QString::number(digit));
        connect(button, &QPushButton::clicked, this, [this, digit] { typeDigit(digit); });
        return button;
    }

    void centre() {
        QRect area;
        if (QWidget* owner = parentWidget()) {
            area = owner->window()->geometry();
        } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
            area = screen->availableGeometry();
        }
        if (area.isEmpty()) return;
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    void ask() {
        m_current = m_nextQuestion();
        m_question->setText(QString::fromStdString(m_current.text));
        m_typed.clear();
        m_answer->setText(m_typed);
    }

    void typeDigit(int digit) {
        if (m_typed.size() >= kMaxDigits) return;
        m_typed += QChar(u'0' + digit);
        m_answer->setText(m_typed);
    }

    void eraseDigit() {
        m_typed.chop(1);
        m_answer->setText(m_typed);
    }

    void check() {
        if (m_typed.isEmpty()) return;
        if (m_typed.toInt() == m_current.answer) {
            accept();
            return;
        }
        if (--m_triesLeft <= 0) {
            reject();
            return;
        }
        m_message->setText(QString::fromStdString(m_texts.wrong));
        ask();
    }

    ParentGateTexts m_texts;
    std::function<ParentGateQuestion()> m_nextQuestion;
    int m_triesLeft;
    ParentGateQuestion m_current;
    QString m_typed;
    QLabel* m_question = nullptr;
    QLabel* m_answer = nullptr;
    QLabel* m_message = nullptr;
};

}  // namespace

bool askParentGate(const ParentGateTexts& texts, const std::function<ParentGateQuestion()>& nextQuestion,
                   int tries) {
    // On the heap: should its owner go while the gate is open, the owner takes the gate with it.
    QPointer<ParentGateDialog> gate = new ParentGateDialog(topmostWindow(), texts, nextQuestion, tries);
    const bool answered = gate->exec() == QDialog::Accepted;
    delete gate.data();
    return answered;
}

}  // namespace platform
