// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the parent gate from inside its modal loop, the way a grown-up would: by reading the sum it
// shows and typing on its pad or keyboard.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace testsupport {

// The gate window while it is open, or null.
inline QDialog* openParentGate() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal->objectName() != QLatin1String("parentGate") || !modal->isVisible()) return nullptr;
    return static_cast<QDialog*>(modal);
}

inline QString gateText(QWidget* gate, const char* name) {
    auto* label = gate->findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QString();
}

// The answer to the sum the gate shows ("67 + 58 = ?"), or -1 when it shows no sum.
inline int shownSumAnswer(QWidget* gate) {
    static const QRegularExpression sum(QStringLiteral("^(\\d+) \\+ (\\d+) = \\?$"));
    const auto match = sum.match(gateText(gate, "parentGateQuestion"));
    return match.hasMatch() ? match.captured(1).toInt() + match.captured(2).toInt() : -1;
}

inline void typeOnKeyboard(QWidget* gate, int value) {
    QTest::keyClicks(gate, QString::number(value));
    QTest::keyClick(gate, Qt::Key_Return);
}

inline void pressPadKey(QWidget* gate, const QString& objectName) {
    auto* key = gate->findChild<QPushButton*>(objectName);
    if (key) QTest::mouseClick(key, Qt::LeftButton);
}

inline void typeOnPad(QWidget* gate, int value) {
    for (QChar digit : QString::number(value)) pressPadKey(gate, QStringLiteral("parentGateKey") + digit);
    pressPadKey(gate, QStringLiteral("parentGateConfirm"));
}

// Runs `act` on the gate each time one opens while it lives; counts the openings.
class ParentGateDriver {
public:
    explicit ParentGateDriver(std::function<void(QDialog*)> act) : m_act(std::move(act)) {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QDialog* gate = openParentGate();
            if (!gate || gate == m_handled) return;
            m_handled = gate;
            ++m_openings;
            m_act(gate);
        });
        m_timer.start();
    }
    int openings() const { return m_openings; }

private:
    std::function<void(QDialog*)> m_act;
    QTimer m_timer;
    QPointer<QDialog> m_handled;  // cleared when that gate goes, so a new one at its address counts
    int m_openings = 0;
};

}  // namespace testsupport
