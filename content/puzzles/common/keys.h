// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keyboard play on a painted page, where the choices (cards, tiles, holes, pieces) are not widgets.
// The page reports its choices as rectangles; the arrow keys move a ring to the nearest choice in
// their direction, Tab and Shift+Tab step through them in order, Space or Enter takes the one ringed.
// The ring looks like the kit buttons' focus ring and shows only once a key was used, so a child
// playing with the pointer never sees it. Choices that are gone (an empty rectangle) are skipped.
#include <QKeyEvent>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace zlkfs {

class KeyChoices {
public:
    enum class Result { Ignored, Moved, Taken, LeftEnd };

    // Handles `key` over the page's choices now. Moved: the ring moved (repaint); Taken: `take` ran
    // with the ringed choice; LeftEnd: Tab went past the last (or Shift+Tab before the first) choice,
    // so the focus may go on to the page's buttons.
    Result key(int key, Qt::KeyboardModifiers modifiers, const std::vector<QRectF>& choices,
               const std::function<void(int)>& take);
    int current() const { return m_current; }
    bool shown() const { return m_shown; }
    // The focus came in by Tab (forward) or Shift+Tab: the ring shows on the first or last choice.
    void enter(const std::vector<QRectF>& choices, bool forward);
    // After a new deal: the ring goes back to the first choice (still shown if it was).
    void reset() { m_current = -1; }
    // The ring round the ringed choice, when shown.
    void paint(QPainter& p, const std::vector<QRectF>& choices, double radius = 12) const;
    // The ring itself, round `r`.
    static void paintRing(QPainter& p, const QRectF& r, double radius);

    // The choice nearest `from` in the arrow's direction (the other axis counts double, so the one
    // straight ahead wins over a nearer diagonal one), or -1. Empty rectangles are skipped.
    static int nearest(const std::vector<QRectF>& choices, int from, int arrow);
    // The same from a point (choice `skip` left out).
    static int nearestTo(const std::vector<QRectF>& choices, QPointF from, int skip, int arrow);

private:
    int m_current = -1;
    QPointF m_where;  // the ringed choice's centre, kept when the choice goes
    bool m_shown = false;
};

// A painted page played with keys as well: it names its choices, says what taking one does, and
// draws the ring (paintKeyRing) last. The page takes the keyboard when it is shown; Tab past its last
// choice goes on to its buttons (and from them back to the choices).
class ChoicePage : public QWidget {
public:
    explicit ChoicePage(QWidget* parent = nullptr);

protected:
    virtual std::vector<QRectF> choices() const = 0;
    virtual void takeChoice(int index) = 0;
    // Said to a screen reader as the ring moves (the picture's name …); empty: nothing.
    virtual QString choiceName(int) const { return {}; }
    void paintKeyRing(QPainter& p, double radius = 12) const { m_keys.paint(p, choices(), radius); }
    KeyChoices& keys() { return m_keys; }

    void keyPressEvent(QKeyEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    void showEvent(QShowEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    KeyChoices m_keys;
    bool m_hadFocus = false;  // the focus left the page by Tab once
};

}  // namespace zlkfs
