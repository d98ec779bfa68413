// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture/animation_box.h"

#include <deque>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include "platform/cursor/cursor.h"
#include "platform/picture/picture.h"

namespace platform {

namespace {

// The picture a sprite or the background shows, with the frame it is on. The source bytes are
// remembered only when they are immutable, so that setting them again can be recognised without
// looking at them.
struct Shown {
    std::shared_ptr<const DecodedPicture> picture;
    const std::uint8_t* immutableData = nullptr;
    std::size_t immutableSize = 0;
    std::unique_ptr<FramePlayer> player;  // an animation's frames, decoded as it plays
    QTimer* timer = nullptr;
    QSize frameSize;  // valid: every frame is shown fitted to this size
    QImage fitted;    // the current frame fitted, when it had to be

    const QImage* decodedImage() const {
        if (player) return &player->image();
        return picture ? &picture->frames.front() : nullptr;
    }
    const QImage* image() const { return fitted.isNull() ? decodedImage() : &fitted; }

    // Scaled to cover the frame and centred; the part beyond the frame is cut off.
    void fit() {
        fitted = QImage();
        const QImage* source = decodedImage();
        if (!frameSize.isValid() || !source || source->size() == frameSize) return;
        const QImage covering =
            source->scaled(frameSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        fitted = covering.copy((covering.width() - frameSize.width()) / 2,
                               (covering.height() - frameSize.height()) / 2, frameSize.width(),
                               frameSize.height());
    }
    bool showsSameImmutableBytes(Bytes bytes) const {
        return immutableData && immutableData == bytes.data() && immutableSize == bytes.size();
    }
};

struct Sprite {
    int left = 0;
    int top = 0;
    Shown shown;

    QRect rect() const {
        const QImage* image = shown.image();
        return image ? QRect(left, top, image->width(), image->height()) : QRect();
    }
};

}  // namespace

struct AnimationBox::Impl {
    AnimationBox* box = nullptr;
    // Id n is sprites[n - 1]. Sprites are never removed, and a deque keeps them in place as it grows, so
    // animation timers may hold on to them.
    std::deque<Sprite> sprites;
    Shown background;
    QImage scaledBackground;  // the current background frame at the surface's size, made on demand
    std::int32_t pressed = 0;
    std::function<void(std::int32_t, std::int32_t, std::int32_t)> pointerMoved;
    std::function<void()> pointerLeft;
    std::function<void(std::int32_t, std::int32_t)> objectLeftReleased;
    std::function<void(std::int32_t)> objectLeftPressed;

    Sprite* sprite(std::int32_t id) {
        return id >= 1 && static_cast<std::size_t>(id) <= sprites.size() ? &sprites[id - 1] : nullptr;
    }
    const Sprite* sprite(std::int32_t id) const {
        return id >= 1 && static_cast<std::size_t>(id) <= sprites.size() ? &sprites[id - 1] : nullptr;
    }

    // Replaces what `shown` displays; `onFrame` repaints whatever the next animation frame changes.
    void show(Shown& shown, Bytes bytes, std::function<void()> onFrame, QSize frameSize = {}) {
        delete shown.timer;
        shown = Shown{};
        shown.frameSize = frameSize;
        shown.picture = decodePicture(bytes);
        if (shown.picture && isImmutable(bytes)) {
            shown.immutableData = bytes.data();
            shown.immutableSize = bytes.size();
        }
        if (shown.picture && shown.picture->animated()) startAnimation(shown, std::move(onFrame));
        shown.fit();
    }

    // One single-shot timer per animated picture, rearmed with each frame's own delay.
    void startAnimation(Shown& shown, std::function<void()> onFrame) {
        auto* timer = new QTimer(box);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        shown.timer = timer;
        shown.player = std::make_unique<FramePlayer>(shown.picture);
        FramePlayer* player = shown.player.get();
        Shown* target = &shown;
        QObject::connect(timer, &QTimer::timeout, box, [target, player, timer, onFrame = std::move(onFrame)] {
            player->advance();
            target->fit();
            onFrame();
            timer->start(player->delayMs());
        });
        timer->start(player->delayMs());
    }

    const QImage* backgroundImage() {
        const QImage* image = background.image();
        if (!image || image->size() == box->size()) return image;
        if (scaledBackground.size() != box->size()) {
            scaledBackground = image->scaled(box->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        return &scaledBackground;
    }
};

AnimationBox::AnimationBox(QWidget* parent, int x, int y, int width, int height)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    d->box = this;
    setGeometry(x, y, width, height);
    setMouseTracking(true);
    // Every pixel is painted here: background picture or plain colour, then the sprites.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_handle = registerHandle(this);
    addSharedCursorControl(this);
    // Controls are visible from their creation, as on the window system; a child shows with its window.
    if (parent) show();
}

AnimationBox::~AnimationBox() {
    removeSharedCursorControl(this);
    unregisterHandle(m_handle);
}

std::int32_t AnimationBox::createSprite(std::int32_t left, std::int32_t top) {
    d->sprites.push_back(Sprite{left, top, {}});
    return static_cast<std::int32_t>(d->sprites.size());
}

void AnimationBox::setSpritePicture(std::int32_t id, Bytes picture) {
    setSpritePicture(id, picture, QSize());
}

void AnimationBox::setSpritePicture(std::int32_t id, Bytes picture, QSize frame) {
    Sprite* sprite = d->sprite(id);
    if (!sprite) return;
    // The hover handler sets every item's picture on every pointer event; most of them are unchanged.
    if (sprite->shown.showsSameImmutableBytes(picture) && sprite->shown.frameSize == frame) return;

    const QRect before = sprite->rect();
    const std::size_t index = static_cast<std::size_t>(id - 1);
    d->show(
        sprite->shown, picture, [this, index] { update(d->sprites[index].rect()); }, frame);
    update(before);
    update(sprite->rect());
}

std::int32_t AnimationBox::spriteLeft(std::int32_t id) const {
    const Sprite* sprite = d->sprite(id);
    return sprite ? sprite->left : 0;
}

std::int32_t AnimationBox::spriteTop(std::int32_t id) const {
    const Sprite* sprite = d->sprite(id);
    return sprite ? sprite->top : 0;
}

std::int32_t AnimationBox::spriteWidth(std::int32_t id) const {
    const Sprite* sprite = d->sprite(id);
    return sprite ? sprite->rect().width() : 0;
}

std::int32_t AnimationBox::spriteHeight(std::int32_t id) const {
    const Sprite* sprite = d->sprite(id);
    return sprite ? sprite->rect().height() : 0;
}

void AnimationBox::setBackgroundPicture(Bytes picture) {
    d->scaledBackground = QImage();
    d->show(d->background, picture, [this] {
        d->scaledBackground = QImage();
        update();
    });
    update();
}

std::int32_t AnimationBox::spriteAt(int x, int y) const {
    for (std::size_t index = d->sprites.size(); index-- > 0;) {
        const Sprite& sprite = d->sprites[index];
        const QImage* image = sprite.shown.image();
        if (!image) continue;
        const int px = x - sprite.left;
        const int py = y - sprite.top;
        if (px < 0 || py < 0 || px >= image->width() || py >= image->height()) continue;
        const auto* row = reinterpret_cast<const QRgb*>(image->constScanLine(py));
        if (qAlpha(row[px]) != 0) return static_cast<std::int32_t>(index + 1);
    }
    return 0;
}

void AnimationBox::setPointerMovedHandler(std::function<void(std::int32_t, std::int32_t, std::int32_t)> h) {
    d->pointerMoved = std::move(h);
}

void AnimationBox::setPointerLeftHandler(std::function<void()> h) { d->pointerLeft = std::move(h); }

void AnimationBox::setObjectLeftReleasedHandler(std::function<void(std::int32_t, std::int32_t)> h) {
    d->objectLeftReleased = std::move(h);
}

void AnimationBox::setObjectLeftPressedHandler(std::function<void(std::int32_t)> h) {
    d->objectLeftPressed = std::move(h);
}

void AnimationBox::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    // The plain colour shows where there is no background, or through a background's transparent pixels.
    painter.fillRect(exposed, palette().window());
    // Drawn scaled (full screen, a small screen), pictures are filtered smoothly and always drawn whole
    // under the clip: a piece cut out at a fractional scale would leave seams where pieces meet.
    const bool scaled = devicePixelRatioF() != 1.0;
    if (scaled) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const QImage* background = d->backgroundImage()) {
        if (scaled) {
            painter.drawImage(QRect(QPoint(0, 0), background->size()), *background);
        } else {
            painter.drawImage(exposed.topLeft(), *background, exposed);
        }
    }
    for (const Sprite& sprite : d->sprites) {
        const QImage* image = sprite.shown.image();
        if (!image) continue;
        const QRect area = sprite.rect().intersected(exposed);
        if (area.isEmpty()) continue;
        if (scaled) {
            painter.drawImage(sprite.rect(), *image);
        } else {
            painter.drawImage(area.topLeft(), *image, area.translated(-sprite.left, -sprite.top));
        }
    }
}

void AnimationBox::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // While a button is held Qt keeps sending moves from outside; the surface reports only its own.
    if (!d->pointerMoved || !rect().contains(at)) return;
    auto handler = d->pointerMoved;  // the handler may replace itself
    handler(at.x(), at.y(), d->pressed);
}

void AnimationBox::leaveEvent(QEvent*) {
    if (!d->pointerLeft) return;
    auto handler = d->pointerLeft;  // the handler may replace itself
    handler();
}

void AnimationBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const std::int32_t id = spriteAt(at.x(), at.y());
    d->pressed = id != 0 ? id : -1;
    if (!d->objectLeftPressed) return;
    auto handler = d->objectLeftPressed;  // the handler may replace itself
    handler(id);
}

void AnimationBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const std::int32_t pressed = d->pressed;
    d->pressed = 0;
    if (!rect().contains(at) || !d->objectLeftReleased) return;
    // The handler may open a modal window and run a nested event loop before it returns.
    auto handler = d->objectLeftReleased;
    handler(spriteAt(at.x(), at.y()), pressed);
}

}  // namespace platform
