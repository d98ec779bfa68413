// SPDX-License-Identifier: GPL-3.0-or-later
#include <QPainter>
#include <QTimer>

#include "platform/cursor/cursor.h"
#include "platform/picture/picture.h"
#include "platform/window/controls.h"

namespace platform {

namespace {

const QColor kBackground(240, 240, 240);
const QColor kBorder(100, 100, 100);

void putLe16(ByteVector& out, std::size_t at, std::uint16_t value) {
    out[at] = static_cast<std::uint8_t>(value);
    out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void putLe32(ByteVector& out, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

struct PictureBox::Impl {
    Border border = Border::None;
    PictureMode mode = PictureMode::NaturalSize;
    std::shared_ptr<const DecodedPicture> picture;
    std::unique_ptr<FramePlayer> player;  // an animation's frames, decoded as it plays
    QTimer animation;
};

PictureBox::PictureBox(QWidget* parent, int x, int y, int width, int height, Border border, PictureMode mode,
                       Input input)
    : QWidget(parent), d(std::make_unique<Impl>()) {
    d->border = border;
    d->mode = mode;
    setGeometry(x, y, width, height);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (input == Input::Ignored) setAttribute(Qt::WA_TransparentForMouseEvents);
    d->animation.setSingleShot(true);
    connect(&d->animation, &QTimer::timeout, this, [this] {
        if (!d->player) return;
        d->player->advance();
        d->animation.start(d->player->delayMs());
        update();
    });
    m_handle = registerHandle(this);
    addSharedCursorControl(this);
    show();
}

PictureBox::~PictureBox() {
    removeSharedCursorControl(this);
    unregisterHandle(m_handle);
}

void PictureBox::setPicture(Bytes picture) {
    d->animation.stop();
    d->player.reset();
    d->picture = decodePicture(picture);
    if (d->picture && d->picture->animated()) {
        d->player = std::make_unique<FramePlayer>(d->picture);
        d->animation.start(d->player->delayMs());
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The whole program may be drawn scaled to the screen: its pictures are filtered, not blocky.
    if (devicePixelRatioF() != 1.0) painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), kBackground);
    // A bordered box draws its picture inside the line, as a framed control's client area would.
    const QRect inner = d->border == Border::SingleLine ? rect().adjusted(1, 1, -1, -1) : rect();
    if (d->picture) {
        const QImage& image = d->player ? d->player->image() : d->picture->frames.front();
        painter.save();
        painter.setClipRect(inner);
        if (d->mode == PictureMode::Stretch) {
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(inner, image);
        } else {
            painter.drawImage(inner.topLeft(), image);
        }
        painter.restore();
    }
    if (d->border == Border::SingleLine) {
        painter.setPen(kBorder);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

ByteVector PictureBox::captureAsBitmapFile() {
    // Drawn at the box's own size in logical pixels whatever the screen's scale: the file is shown
    // pixel for pixel in the frames, which a 500x376 capture on a HiDPI screen would overflow.
    QImage logical(size(), QImage::Format_ARGB32_Premultiplied);
    logical.setDevicePixelRatio(1.0);
    logical.fill(Qt::transparent);
    render(&logical, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage image = logical.convertToFormat(QImage::Format_RGB888);
    const int width = image.width();
    const int height = image.height();
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t(3);
    const std::size_t imageSize = stride * height;
    ByteVector out(54 + imageSize, 0);
    out[0] = 'B';
    out[1] = 'M';
    putLe32(out, 2, static_cast<std::uint32_t>(out.size()));
    putLe32(out, 10, 54);
    putLe32(out, 14, 40);
    putLe32(out, 18, static_cast<std::uint32_t>(width));
    putLe32(out, 22, static_cast<std::uint32_t>(height));
    putLe16(out, 26, 1);
    putLe16(out, 28, 24);
    putLe32(out, 34, static_cast<std::uint32_t>(imageSize));
    // Rows bottom first, each pixel blue, green, red; padding bytes stay zero.
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* source = image.constScanLine(height - 1 - row);
        std::uint8_t* target = out.data() + 54 + stride * row;
        for (int column = 0; column < width; ++column) {
            target[column * 3] = source[column * 3 + 2];
            target[column * 3 + 1] = source[column * 3 + 1];
            target[column * 3 + 2] = source[column * 3];
        }
    }
    return out;
}

}  // namespace platform
