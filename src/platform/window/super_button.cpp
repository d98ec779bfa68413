// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/super_button.h"

#include <cstdlib>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEnterEvent>
#include <QFont>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "platform/picture/picture.h"
#include "platform/sound/sound.h"

namespace platform {

namespace {

bool leftButtonHeld() { return QGuiApplication::mouseButtons() & Qt::LeftButton; }

// A disabled button without a face of its own shows its normal face washed out, the way a greyed
// control looks: grey values lifted towards white so that it reads as "not now".
QImage greyed(const QImage& face) {
    QImage out = face.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const int grey = qGray(line[x]);
            const int lifted = 128 + grey / 2;
            line[x] = qRgba(lifted, lifted, lifted, qAlpha(line[x]));
        }
    }
    return out;
}

}  // namespace

struct SuperButton::Impl {
    std::string caption;
    QString captionText;
    SuperButtonStyle style;
    QFont font;
    std::shared_ptr<const DecodedPicture> normal, hot, disabled;
    QImage greyedNormal;  // made when needed: disabled without a disabled face
    ByteVector hoverCue;
    int voice = allocateVoice();
    bool enabled = true;
    bool isHot = false;
    // The focus came from the keyboard or a click, not from a window that just opened: only then
    // does the button show the focused colours.
    bool focusShown = false;
    bool pressed = false;
    std::function<void()> clicked;

    static QImage firstFrame(const std::shared_ptr<const DecodedPicture>& picture) {
        return picture && !picture->frames.empty() ? picture->frames.front() : QImage();
    }
};

namespace {

// The picture push button as assistive tools see it: a push button (not a bare panel) with a press.
class SuperButtonAccessible : public QAccessibleWidget {
public:
    explicit SuperButtonAccessible(SuperButton* button) : QAccessibleWidget(button, QAccessible::Button) {}
    QStringList actionNames() const override { return QStringList{pressAction()}; }
    void doAction(const QString& action) override {
        // Later, from the event loop: the press opens a window with a loop of its own, and the
        // assistive tool waits for the answer to its call.
        if (action == pressAction())
            QMetaObject::invokeMethod(
                widget(),
                [button = QPointer<SuperButton>(static_cast<SuperButton*>(widget()))] {
                    if (button) button->press();
                },
                Qt::QueuedConnection);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.disabled = !static_cast<SuperButton*>(widget())->isButtonEnabled();
        return s;
    }
};

QAccessibleInterface* superButtonAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::SuperButton") && object && object->isWidgetType())
        return new SuperButtonAccessible(static_cast<SuperButton*>(object));
    return nullptr;
}

void installAccessibleFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(superButtonAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace

SuperButton::SuperButton(QWidget* parent, int x, int y, int width, int height, const std::string& caption,
                         const SuperButtonStyle& style)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    d->caption = caption;
    d->captionText = QString::fromStdString(caption);
    d->style = style;
    d->font = QFont(QString::fromStdString(style.fontFamily));
    d->font.setPixelSize(style.fontPixelHeight);
    d->font.setWeight(static_cast<QFont::Weight>(style.fontWeight));
    setGeometry(x, y, width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button held are needed to notice an entry that began with the button held.
    setMouseTracking(true);
    // Focus comes from a click or the keyboard (Tab, the arrows); a window that opens gives its first
    // button the focus but must not show it in the focused colours before anyone touched it.
    setFocusPolicy(Qt::StrongFocus);
    // Before the name: naming the button already asks for its interface, which is then kept.
    installAccessibleFactory();
    setAccessibleName(d->captionText);
    show();
}

void SuperButton::press() {
    if (!d->enabled || !d->clicked) return;
    d->clicked();
}

SuperButton::~SuperButton() = default;

void SuperButton::setNormalPicture(Bytes picture) {
    d->normal = decodePicture(picture);
    d->greyedNormal = QImage();
    update();
}

void SuperButton::setHotPicture(Bytes picture) {
    d->hot = decodePicture(picture);
    update();
}

void SuperButton::setDisabledPicture(Bytes picture) {
    d->disabled = decodePicture(picture);
    update();
}

void SuperButton::setHoverCue(Bytes wav) { d->hoverCue.assign(wav.begin(), wav.end()); }

void SuperButton::setButtonEnabled(bool enabled) {
    if (d->enabled == enabled) return;
    d->enabled = enabled;
    d->pressed = false;
    if (!enabled) {
        d->isHot = false;
    } else if (underMouse() && !leftButtonHeld()) {
        // Enabled under a resting pointer: light up as an entry would, without the cue, since the
        // pointer did not move in.
        d->isHot = true;
    }
    setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    update();
}

bool SuperButton::isButtonEnabled() const { return d->enabled; }

bool SuperButton::isHot() const { return d->isHot; }

void SuperButton::setClickedHandler(std::function<void()> handler) { d->clicked = std::move(handler); }

const std::string& SuperButton::caption() const { return d->caption; }

void SuperButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole program may be drawn scaled to the screen: its pictures are filtered, not blocky.
    if (devicePixelRatioF() != 1.0) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool focused = hasFocus() && d->focusShown;
    const SuperButtonStyle& s = d->style;
    const QColor face = d->isHot ? s.faceOver : focused ? s.faceFocused : s.faceOutside;
    QColor text = d->isHot ? s.captionOver : focused ? s.captionFocused : s.captionOutside;

    painter.fillRect(rect(), face);
    QImage picture;
    if (!d->enabled) {
        picture = Impl::firstFrame(d->disabled);
        if (picture.isNull() && d->normal) {
            if (d->greyedNormal.isNull()) d->greyedNormal = greyed(Impl::firstFrame(d->normal));
            picture = d->greyedNormal;
        }
    } else if (d->isHot && d->hot) {
        picture = Impl::firstFrame(d->hot);
    } else {
        picture = Impl::firstFrame(d->normal);
    }
    // Faces are made to the button's size; a larger one is cut at the bottom right, a smaller one leaves
    // the face colour showing.
    if (!picture.isNull()) painter.drawImage(QPoint(0, 0), picture);

    painter.setPen(s.borderLine);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    painter.setFont(d->font);
    if (!d->enabled) {
        // An etched caption: light underneath, grey on top, legible on a light or a greyed face.
        painter.setPen(QColor(255, 255, 255));
        painter.drawText(rect().translated(1, 1), Qt::AlignCenter, d->captionText);
        text = QColor(128, 128, 128);
    }
    painter.setPen(text);
    painter.drawText(rect(), Qt::AlignCenter, d->captionText);
}

void SuperButton::enterEvent(QEnterEvent*) {
    // An entry with the left button held (a drag from elsewhere) neither lights nor sounds; the first
    // move after the button comes up counts as the entry (mouseMoveEvent).
    if (!d->enabled || d->isHot || leftButtonHeld()) return;
    d->isHot = true;
    update();
    if (!d->hoverCue.empty()) soundOutput().playWave(d->hoverCue, d->voice);
}

void SuperButton::leaveEvent(QEvent*) {
    if (!d->isHot) return;
    d->isHot = false;
    update();
}

void SuperButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !d->enabled) return;
    d->pressed = true;
}

void SuperButton::mouseMoveEvent(QMouseEvent*) {
    if (!d->isHot && d->enabled && !leftButtonHeld()) enterEvent(nullptr);
}

void SuperButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const bool wasPressed = d->pressed;
    d->pressed = false;
    if (!wasPressed || !d->enabled || !rect().contains(event->position().toPoint())) return;
    if (!d->clicked) return;
    // The handler may run a whole activity in a nested event loop, and the button's window may be
    // closed meanwhile.
    QPointer<SuperButton> self(this);
    d->clicked();
    if (!self) return;
    if (d->isHot && !underMouse()) {
        d->isHot = false;
        update();
    }
}

void SuperButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    d->focusShown = event->reason() != Qt::ActiveWindowFocusReason;
    update();
}

void SuperButton::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) {
        d->focusShown = true;
        update();
        if (!event->isAutoRepeat()) press();
        return;
    }
    if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
        // The nearest enabled button that way in the same window; the other axis counts double, so the
        // one straight ahead wins over a diagonal one.
        const QPoint here = mapTo(window(), rect().center());
        SuperButton* best = nullptr;
        int bestScore = 0;
        for (SuperButton* other : window()->findChildren<SuperButton*>()) {
            if (other == this || !other->isVisibleTo(window()) || !other->isButtonEnabled()) continue;
            const QPoint d = other->mapTo(window(), other->rect().center()) - here;
            const int along = key == Qt::Key_Left    ? -d.x()
                              : key == Qt::Key_Right ? d.x()
                              : key == Qt::Key_Up    ? -d.y()
                                                     : d.y();
            const int across =
                key == Qt::Key_Left || key == Qt::Key_Right ? std::abs(d.y()) : std::abs(d.x());
            if (along <= 4) continue;
            const int score = along + 2 * across;
            if (!best || score < bestScore) {
                best = other;
                bestScore = score;
            }
        }
        if (best) {
            best->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace platform
