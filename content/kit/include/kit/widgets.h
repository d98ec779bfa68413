// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Widgets every activity uses: big picture buttons, a choice grid for "find it" questions, a number
// pad. All targets are at least 64 px, react to a single press, and play a tap cue. Every button is
// reached from the keyboard too (Tab, Shift+Tab and the arrow keys, with a ring around the focused
// one) and taken by Space or Enter, and a screen reader finds it as a named push button.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <vector>

namespace kit {

// A big rounded button with an optional picture (Noto name) above an optional caption.
class PictureButton : public QWidget {
    Q_OBJECT
public:
    PictureButton(const QString& picture, const QString& caption, QWidget* parent = nullptr);
    void setPicture(const QString& picture);
    void setCaption(const QString& caption);
    void setColor(const QColor& color);
    void setSelected(bool selected);
    // A drawing of one's own instead of a Noto picture (shapes, numerals, …), painted in the face.
    void setPainter(std::function<void(QPainter&, const QRectF&)> paint);
    // Shakes for half a second (the gentle "try again").
    void wiggle();
    // What a screen reader says for the button: the accessible name when one was set, else the
    // caption, else the picture's name in words.
    QString spokenName() const;
    // Presses the button as a click does (the keyboard and assistive tools use it).
    void press();

    // How the caption is laid out at the button's present size. A caption too wide for one line goes
    // onto two (at a space; Chinese between characters) before it is made smaller, and it is never
    // made smaller than kMinCaptionPx; `fits` is false where even that does not hold it whole.
    struct CaptionLayout {
        int pixelSize = 0;
        QStringList lines;
        bool fits = true;
    };
    static constexpr int kMinCaptionPx = 16;
    CaptionLayout captionLayout() const;
signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    struct State;
    State* s;
};

// Whether the keyboard's ring is drawn around `widget`: it has the focus and the child has used the
// keys (Tab, Shift+Tab, an arrow, Space, Enter) since the pointer was last pressed or the window was
// last activated. A focus moved by a click or by the program (a widget that hid) shows no ring. Pages
// that draw a ring of their own ask it too, so every ring follows one rule.
bool focusRingShown(const QWidget* widget);

// N choices laid out evenly; emits chosen(index). Used for "找一找" and most quizzes.
class ChoiceGrid : public QWidget {
    Q_OBJECT
public:
    explicit ChoiceGrid(QWidget* parent = nullptr);
    // Each choice: a Noto picture name and/or a caption, or a custom painter.
    struct Choice {
        QString picture;
        QString caption;
        std::function<void(QPainter&, const QRectF&)> paint;
        // What a screen reader says for a drawn choice; empty: the caption or the picture's name.
        QString name = {};
    };
    void setChoices(const std::vector<Choice>& choices);
    // A choice's button; its setAccessibleName() gives a screen reader a better name than the
    // caption or the picture's.
    PictureButton* button(int index) const;
    int count() const;
signals:
    void chosen(int index);

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    std::vector<PictureButton*> m_buttons;
    void layoutButtons();
};

// Digits 0–9, a delete and an OK key, big; emits entered(value) on OK.
class NumberPad : public QWidget {
    Q_OBJECT
public:
    explicit NumberPad(QWidget* parent = nullptr);
    QString text() const;
    void clear();
    void setMaxDigits(int digits);
signals:
    void changed(const QString& text);
    void entered(int value);

private:
    QString m_text;
    int m_maxDigits = 3;
};

}  // namespace kit
