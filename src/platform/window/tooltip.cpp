// SPDX-License-Identifier: GPL-3.0-or-later
#include <unordered_map>

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "platform/window/controls.h"

namespace platform {

namespace {

constexpr int kShowDelayMs = 400;

// The one tooltip window of the program and the controls it serves. A control keeps one entry however
// often its text is attached, which is what keeps a repeated attach down to a single tip.
class TooltipService : public QObject {
public:
    static TooltipService& instance() {
        static auto* service = new TooltipService;
        return *service;
    }

    void attach(QWidget* control, const QString& text) {
        auto [it, added] = m_texts.try_emplace(control, text);
        if (added) {
            control->installEventFilter(this);
            connect(control, &QObject::destroyed, this, [this, control] { forget(control); });
        } else if (it->second != text) {
            it->second = text;
            if (m_current == control && m_tip->isVisible()) showFor(control);
        }
        // The first attach usually happens inside a pointer move over the control, before the filter
        // could see it: that move counts as the pointer arriving.
        if (added && isUnderPointer(control)) pointerOver(control);
    }

    QLabel* tipWindow() { return m_tip; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* control = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Enter:
            case QEvent::MouseMove:
                pointerOver(control);
                break;
            case QEvent::MouseButtonPress:
                // A press puts the tip away until the pointer leaves and comes back.
                if (m_current == control) {
                    m_delay.stop();
                    m_tip->hide();
                    m_pressed = true;
                }
                break;
            case QEvent::Leave:
            case QEvent::Hide:
            case QEvent::WindowDeactivate:
                if (m_current == control) dismiss();
                break;
            default:
                break;
        }
        return false;
    }

private:
    TooltipService() {
        m_tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
        m_tip->setAttribute(Qt::WA_ShowWithoutActivating);
        m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tip->setTextFormat(Qt::PlainText);
        m_tip->setStyleSheet(
            QStringLiteral("QLabel { background-color: #ffffe1; color: black; border: 1px solid black; "
                           "padding: 1px 3px; }"));
        QFont font(QString::fromUtf8("宋体"));
        font.setPixelSize(12);
        m_tip->setFont(font);
        m_delay.setSingleShot(true);
        m_delay.setInterval(kShowDelayMs);
        connect(&m_delay, &QTimer::timeout, this, [this] {
            // The control's window may have been minimized or hidden under the pointer while the delay
            // ran, without the control seeing the pointer leave (the minimize hot spot does exactly
            // that): such a control gets no tip.
            if (m_current && isShownUnderPointer(m_current)) showFor(m_current);
        });
    }

    static bool isShownUnderPointer(QWidget* control) {
        const QWidget* window = control->window();
        return control->isVisible() && window->isVisible() && !window->isMinimized();
    }

    static bool isUnderPointer(QWidget* control) {
        if (!control->isVisible()) return false;
        if (control->underMouse()) return true;
        return control->rect().contains(control->mapFromGlobal(QCursor::pos()));
    }

    // The pointer is over `control`: a new control starts the resting delay afresh; moves over the
    // control whose tip is pending or shown change nothing.
    void pointerOver(QWidget* control) {
        if (m_current != control) {
            m_tip->hide();
            m_current = control;
            m_pressed = false;
            m_delay.start();
        } else if (!m_pressed && !m_tip->isVisible() && !m_delay.isActive()) {
            m_delay.start();
        }
    }

    void dismiss() {
        m_delay.stop();
        m_tip->hide();
        m_current = nullptr;
        m_pressed = false;
    }

    void forget(QObject* control) {
        m_texts.erase(control);
        if (m_current == control) dismiss();
    }

    void showFor(QWidget* control) {
        auto it = m_texts.find(control);
        if (it == m_texts.end() || it->second.isEmpty()) {
            m_tip->hide();
            return;
        }
        m_tip->setText(it->second);
        m_tip->adjustSize();
        // Centred under the control, just below its bottom edge.
        const QPoint bottomCentre = control->mapToGlobal(QPoint(control->width() / 2, control->height()));
        m_tip->move(bottomCentre.x() - m_tip->width() / 2, bottomCentre.y() + 2);
        m_tip->show();
        m_tip->raise();
    }

    QLabel* m_tip = nullptr;
    QTimer m_delay;
    QPointer<QWidget> m_current;
    bool m_pressed = false;
    std::unordered_map<QObject*, QString> m_texts;
};

}  // namespace

void attachTooltip(NativeHandle control, const std::string& text, TooltipStyle, bool) {
    // The balloon look and the uncentred placement are never asked for: every tip of the program is
    // the plain one, centred under its control.
    QWidget* widget = widgetForHandle(control);
    if (!widget) return;
    TooltipService::instance().attach(widget, QString::fromStdString(text));
}

}  // namespace platform
