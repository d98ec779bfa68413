// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acting with things instead of choosing an answer: turning a clock's hands (ClockSetter) and putting
// coins on a tray or apples into a basket (TokenTray). Both take the pointer and the keys alike, with a
// ring in the focus colour of the kit's buttons where the keys are.
#include <QWidget>
#include <functional>
#include <vector>

#include "games.h"

namespace sxxxs {

// What the two share: taken by the pointer and the keys alike (focusable), a ring where the keys are
// only once focus came from them or a key was pressed, and `changed` when what the child made changes.
class ActingControl : public QWidget {
    Q_OBJECT
public:
    explicit ActingControl(QWidget* parent = nullptr);

signals:
    void changed();

protected:
    // Whether to draw the keyboard's ring now.
    bool keysShown() const { return hasFocus() && m_keysShown; }
    // A key was pressed: from now on the ring shows.
    void keysUsed() { m_keysShown = true; }
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool m_keysShown = false;
};

// A clock whose hands the child turns. Drag a hand round the face (it snaps to the level's steps:
// minutes in halves or quarters, the hour hand to whole hours). Keys: Left/Right choose the hand,
// Up/Down (or +/−) turn it one step forward or back.
class ClockSetter : public ActingControl {
    Q_OBJECT
public:
    explicit ClockSetter(QWidget* parent = nullptr);
    void setLevel(int level);
    void setTime(const ClockTime& t);
    const ClockTime& time() const { return m_time; }
    bool minuteHandChosen() const { return m_minuteHand; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QRectF face() const;
    double angleAt(const QPointF& pos) const;
    void turnTo(double degrees);
    void setChosen(bool minuteHand);
    void named();

    ClockTime m_time{12, 0};
    int m_level = 1;
    bool m_minuteHand = false;  // the hand the keys (and a drag) turn
    bool m_dragging = false;
};

// A tray (or basket) above and a row of the kinds that can be put in it below. Drag a kind up onto
// the tray, or tap it, to put one in; tap one on the tray to take it back. Keys: Left/Right choose a
// kind, Space picks it up, Up carries it over the tray (Down back), Space puts it down there;
// Backspace takes the last one back out.
class TokenTray : public ActingControl {
    Q_OBJECT
public:
    struct Kind {
        QString name;        // said and given to a screen reader: "一元", "苹果"
        int value = 1;       // what one is worth on the tray (角 for money, 1 for things)
        qreal aspect = 1.0;  // width / height
        std::function<void(QPainter&, const QRectF&)> paint;
    };
    explicit TokenTray(QWidget* parent = nullptr);
    void setKinds(std::vector<Kind> kinds, const QString& trayName, bool basket);
    void clear();
    int total() const;
    int count() const { return static_cast<int>(m_tokens.size()); }
    int keyKind() const { return m_key; }
    bool holding() const { return m_holding; }
    bool overTray() const { return m_overTray; }
    // The tray's rectangle and a kind's place in the row (for drags by tests and the drawing).
    QRectF trayRect() const;
    QRectF kindRect(int kind) const;
    QRectF tokenRect(int index) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    void put(int kind);
    void takeBack(int index);
    void named();
    qreal tokenHeight() const;

    std::vector<Kind> m_kinds;
    std::vector<int> m_tokens;  // kinds, in the order put
    QString m_trayName;
    bool m_basket = false;
    int m_key = 0;
    bool m_holding = false, m_overTray = false;
    int m_dragKind = -1, m_pressToken = -1;
    QPointF m_pressAt, m_dragAt;
    bool m_moved = false;
};

}  // namespace sxxxs
