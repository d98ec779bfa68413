// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog/hold_feedback.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

namespace {

constexpr int kRingSize = 68;
constexpr int kRingWidth = 9;
constexpr int kHintGap = 8;
constexpr int kWindowMargin = 4;

const QColor kRingFill{0xFF, 0x8A, 0x3D};
const QColor kRingTrack{0xFF, 0xE0, 0xB2};
// Light enough to keep the ring clear over any picture, thin enough to leave the item readable.
const QColor kRingBack{0xFF, 0xFF, 0xFF, 0xA0};

class HoldRing : public QWidget {
public:
    explicit HoldRing(QWidget* window) : QWidget(window) {
        setObjectName(QStringLiteral("holdRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(kRingSize, kRingSize);
    }
    void setFraction(double fraction) {
        if (fraction == m_fraction) return;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF band = QRectF(rect()).adjusted(kRingWidth / 2.0 + 1, kRingWidth / 2.0 + 1,
                                                    -kRingWidth / 2.0 - 1, -kRingWidth / 2.0 - 1);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kRingBack);
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kRingTrack, kRingWidth));
        painter.drawEllipse(band);
        // From twelve o'clock, clockwise: Qt counts angles anticlockwise in sixteenths of a degree.
        painter.setPen(QPen(kRingFill, kRingWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(band, 90 * 16, -static_cast<int>(m_fraction * 360 * 16));
    }

private:
    double m_fraction = 0;
};

class HoldHint : public QLabel {
public:
    explicit HoldHint(QWidget* window) : QLabel(window) {
        setObjectName(QStringLiteral("holdHint"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setStyleSheet(QStringLiteral(
            "QLabel { font-family: \"Noto Sans CJK SC\"; font-size: 18px; color: #3A2E28;"
            " background: #FFF3D6; border: 2px solid #FF8A3D; border-radius: 14px; padding: 6px 14px; }"));
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, this, &QWidget::hide);
    }
    void showFor(int ms) {
        show();
        raise();
        m_timer.start(ms);
    }

private:
    QTimer m_timer;
};

QPointer<HoldRing> g_ring;
QPointer<HoldHint> g_hint;

// The one widget of its kind, over `window`; made afresh when the last one belongs to another window.
template <typename Widget>
Widget* overlayFor(QPointer<Widget>& slot, QWidget* window) {
    if (slot && slot->parentWidget() != window) delete slot.data();
    if (!slot) {
        slot = new Widget(window);
        // A window that keeps its controls together in the middle of the screen moves a new control
        // when it is polished; that happens here, before it is placed, and not later over its place.
        slot->ensurePolished();
    }
    return slot.data();
}

// The item's rectangle in its window's pixels, or an empty one for an unknown control.
QRect itemInWindow(NativeHandle control, int x, int y, int width, int height, QWidget** window) {
    QWidget* widget = widgetForHandle(control);
    if (!widget) return {};
    *window = widget->window();
    const QPoint topLeft = (*window)->mapFromGlobal(widget->mapToGlobal(QPoint(x, y)));
    return QRect(topLeft, QSize(width, height));
}

}  // namespace

void showHoldRing(NativeHandle control, int x, int y, int width, int height, double fraction) {
    QWidget* window = nullptr;
    const QRect item = itemInWindow(control, x, y, width, height, &window);
    if (!window) return;
    HoldRing* ring = overlayFor(g_ring, window);
    ring->move(item.center() - QPoint(kRingSize / 2, kRingSize / 2));
    ring->setFraction(std::clamp(fraction, 0.0, 1.0));
    ring->show();
    ring->raise();
}

void hideHoldRing() {
    if (g_ring) g_ring->hide();
}

void showHoldHint(NativeHandle control, int x, int y, int width, int height, const std::string& text,
                  int ms) {
    QWidget* window = nullptr;
    const QRect item = itemInWindow(control, x, y, width, height, &window);
    if (!window) return;
    HoldHint* hint = overlayFor(g_hint, window);
    hint->setText(QString::fromStdString(text));
    hint->adjustSize();
    int top = item.top() - kHintGap - hint->height();
    if (top < kWindowMargin) top = item.bottom() + 1 + kHintGap;
    const int left = std::clamp(item.center().x() - hint->width() / 2, kWindowMargin,
                                std::max(kWindowMargin, window->width() - hint->width() - kWindowMargin));
    hint->move(left, top);
    hint->showFor(ms);
}

void hideHoldHint() {
    if (g_hint) g_hint->hide();
}

bool leftButtonHeld() { return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton); }

}  // namespace platform
