// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/bytes.h"
#include "platform/window/handles.h"

namespace platform {

// A drawing surface of sprites over a background stretched to the surface. Sprites are numbered from 1
// per surface and never renumbered; creation order is drawing order. A sprite's size is the pixel size
// of its current picture (0x0 without one). Shares the program-wide control cursor (cursor.h).
class AnimationBox : public QWidget {
    Q_OBJECT
public:
    AnimationBox(QWidget* parent, int x, int y, int width, int height);
    ~AnimationBox() override;

    NativeHandle nativeHandle() const { return m_handle; }

    // A new visible sprite at (left, top) with no picture; returns its id (1, 2, 3, ...).
    std::int32_t createSprite(std::int32_t left, std::int32_t top);

    // Replaces the sprite's picture with the picture decoded from `picture` (PNG with alpha, GIF -
    // animated ones keep animating - JPEG, BMP, ICO, CUR, PCX, TIFF; told from the content). Empty or
    // undecodable bytes leave the sprite with no picture. An unknown id does nothing. Setting the same
    // immutable bytes that the sprite already shows changes nothing and decodes nothing.
    void setSpritePicture(std::int32_t id, Bytes picture);

    // The same, with every frame of the picture fitted to `frame`: scaled to cover it and centred, the
    // overhang cut off. A picture of exactly that size is shown pixel for pixel. The sprite is then
    // `frame` large.
    void setSpritePicture(std::int32_t id, Bytes picture, QSize frame);

    // Geometry of a sprite; 0 for an unknown id.
    std::int32_t spriteLeft(std::int32_t id) const;
    std::int32_t spriteTop(std::int32_t id) const;
    std::int32_t spriteWidth(std::int32_t id) const;
    std::int32_t spriteHeight(std::int32_t id) const;

    // The background, drawn behind all sprites, stretched to the surface. Empty or undecodable bytes
    // leave the surface without a background.
    void setBackgroundPicture(Bytes picture);

    // The topmost sprite whose pixel at (x, y) (surface pixels) is not fully transparent, or 0.
    std::int32_t spriteAt(int x, int y) const;

    // Pointer moved over the surface: x, y in surface pixels, and the sprite the left button was pressed
    // on (as for the release event). Not raised while the window is disabled.
    void setPointerMovedHandler(std::function<void(std::int32_t x, std::int32_t y, std::int32_t pressed)> h);

    // Pointer left the surface: out of the window (a cut-away corner counts) or onto a control laid
    // over it. No move is raised for that last step, so whatever the moves lit must be put out here.
    void setPointerLeftHandler(std::function<void()> h);

    // Left button released inside the surface: the sprite under the pointer (or 0), and the sprite the
    // press began on (-1 when it began outside every sprite, 0 when no press was recorded).
    void setObjectLeftReleasedHandler(std::function<void(std::int32_t released, std::int32_t pressed)> h);

    // Left button pressed inside the surface: the sprite under the pointer, or 0. The press is recorded
    // for the release event before the handler runs.
    void setObjectLeftPressedHandler(std::function<void(std::int32_t pressed)> h);

    // What assistive tools (a screen reader, through AT-SPI) see in the surface: one push button per
    // item, named, placed over its sprite, pressed by their "press" action. The surface draws its
    // items as pictures, so it names them here.
    struct AccessibleSprite {
        std::int32_t sprite;
        std::string name;
        std::function<void()> press;
    };
    void setAccessibleSprites(std::vector<AccessibleSprite> items);
    const std::vector<AccessibleSprite>& accessibleSprites() const { return m_accessible; }
    // The item the keyboard lights (an index into the items, -1 for none): told to assistive tools
    // as the focus.
    void setAccessibleFocus(int index);
    int accessibleFocus() const { return m_accessibleFocus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    NativeHandle m_handle = 0;
    std::vector<AccessibleSprite> m_accessible;
    int m_accessibleFocus = -1;
};

}  // namespace platform
