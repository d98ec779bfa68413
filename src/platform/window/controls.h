// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QWidget>

#include "platform/bytes.h"
#include "platform/window/handles.h"

namespace platform {

enum class Border { None, SingleLine };
enum class PictureMode { NaturalSize, Stretch };
enum class Input { Accepted, Ignored };

// Shows one picture: at its natural size from the top-left corner, or stretched to the box. Decodes
// JPEG, BMP, GIF (animated ones animate), ICO, CUR, PCX, TIFF and PNG, told from the first bytes; empty
// or undecodable bytes leave only the plain background. Shares the program-wide control cursor.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    PictureBox(QWidget* parent, int x, int y, int width, int height, Border border, PictureMode mode,
               Input input = Input::Accepted);
    ~PictureBox() override;
    NativeHandle nativeHandle() const { return m_handle; }
    void setPicture(Bytes picture);

    // The box's whole window rectangle as currently displayed, as the bytes of an uncompressed 24-bit
    // bottom-up bitmap file: 54 bytes of headers, rows padded to 4 bytes.
    ByteVector captureAsBitmapFile();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
    NativeHandle m_handle = 0;
};

// An invisible hot area with the hand cursor and mouse events (x, y in label pixels).
class TransparentLabel : public QWidget {
    Q_OBJECT
public:
    TransparentLabel(QWidget* parent, int x, int y, int width, int height);
    NativeHandle nativeHandle() const { return m_handle; }
    void setLeftPressedHandler(std::function<void(int x, int y)> handler);
    void setPointerMovedHandler(std::function<void(int x, int y)> handler);
    void setLeftReleasedHandler(std::function<void(int x, int y)> handler);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(int, int)> m_pressed, m_moved, m_released;
    NativeHandle m_handle = 0;
};

// Attaches the program's one shared plain tooltip to a control. `centred` puts the tip centred under
// the control. Attaching the same text to the same control again shows one single tip.
enum class TooltipStyle { Plain, Balloon };
void attachTooltip(NativeHandle control, const std::string& text, TooltipStyle style, bool centred);

// A single-line text box. setText stores the text and then raises the text-changed event exactly once,
// synchronously, also when the text did not change.
class EditBox : public QWidget {
    Q_OBJECT
public:
    EditBox(QWidget* parent, int x, int y, int width, int height);
    ~EditBox() override;
    void setText(const std::string& text);
    std::string text() const;
    void setTextChangedHandler(std::function<void()> handler);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Message box styles (the low bits select the buttons, the next the icon).
constexpr int kMessageBoxOk = 0;
constexpr int kMessageBoxOkCancel = 1;
constexpr int kMessageBoxIconStop = 16;
constexpr int kMessageBoxIconQuestion = 32;
// Modal to all of the program's windows, no owner. Returns 0 when OK was pressed, non-zero otherwise
// (Cancel, or the box closed).
int messageBox(const std::string& text, int style, const std::string& title);

}  // namespace platform
