// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <QColor>
#include <QWidget>

#include "platform/bytes.h"

namespace platform {

// How a SuperButton looks: flat, caption drawn over the face picture, a border line, no focus rectangle.
struct SuperButtonStyle {
    std::string fontFamily = "宋体";
    int fontPixelHeight = 14;
    int fontWeight = 700;
    QColor captionOutside, captionOver, captionFocused;
    QColor faceOutside, faceOver, faceFocused;  // used where no face picture covers the button
    QColor borderLine = QColor(96, 72, 48);     // the 1-pixel line round the button
};

// A push button with normal, hot and disabled faces and a hover cue. The cue is played once each time
// the pointer enters the enabled button (replacing a cue still playing from an earlier entry of this
// button); entering with the left button held neither lights it nor plays. Click fires on a left
// release over the button.
class SuperButton : public QWidget {
    Q_OBJECT
public:
    SuperButton(QWidget* parent, int x, int y, int width, int height, const std::string& caption,
                const SuperButtonStyle& style);
    ~SuperButton() override;

    void setNormalPicture(Bytes picture);
    void setHotPicture(Bytes picture);
    void setDisabledPicture(Bytes picture);
    void setHoverCue(Bytes wav);  // copied
    void setButtonEnabled(bool enabled);
    bool isButtonEnabled() const;
    bool isHot() const;
    void setClickedHandler(std::function<void()> handler);
    const std::string& caption() const;
    // Runs the clicked handler as a click does, when the button is enabled: assistive tools press the
    // button through it (a screen reader sees a push button named by its caption).
    void press();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace platform
