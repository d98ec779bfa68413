// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a card activity: the first screen (看一看 / 找一找, and 调一调 for colours), browsing
// card by card, the "find it" game and paint mixing. Each page draws and forwards input; the rules are
// in deck.h.
#include <QWidget>
#include <memory>

#include <kit/activity.h>
#include <kit/mastery.h>
#include <kit/progress.h>
#include <kit/round.h>
#include <kit/widgets.h>

#include "deck.h"

namespace ktrws {

using DeckPtr = std::shared_ptr<const Deck>;

// Shows the activity's first screen (and makes the back arrow lead there from the other pages).
void showMenu(kit::Activity& activity, const DeckPtr& deck);
void showBrowse(kit::Activity& activity, const DeckPtr& deck);
void showFind(kit::Activity& activity, const DeckPtr& deck, FindKind kind = FindKind::Picture);
void showMix(kit::Activity& activity, const DeckPtr& deck);
void showSort(kit::Activity& activity, const DeckPtr& deck);

// Ten places for a round's answers along the bottom of a game page: a star for a first-try answer, a
// green dot for one found after a try (marks: 0 not yet, 1 after a try, 2 at once).
void drawRoundMarks(QPainter& p, const QWidget& page, const std::vector<int>& marks);

// One card, big: its face, the word with pinyin, and the English word. Touching it speaks; touching
// one of its everyday things says that thing. From the keyboard: Tab comes in, the arrow keys move a
// ring from the card to each thing and on out of the card, Space or Enter says what is in the ring.
class CardView : public QWidget {
public:
    CardView(const DeckPtr& deck, QWidget* parent);
    void setCard(int index);
    int card() const { return m_index; }
    void speak();
    // Where the card's big picture is drawn, and where its i-th everyday thing sits.
    QRectF faceRect() const;
    QRectF thingRect(int i) const;
    // The part in the keyboard's ring: 0 the card, 1… its things; and what was said last.
    int focusedPart() const { return m_part; }
    const kit::Speech& lastSaid() const { return m_said; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int parts() const;
    QRectF partRect(int part) const;
    void sayPart(int part);
    void nameFocusedPart();
    DeckPtr m_deck;
    int m_index = 0;
    int m_part = 0;
    bool m_ringShown = false;
    kit::Speech m_said;
};

// "找一找", "听英语" and "认一认" (FindKind): a question spoken and shown, pictures (or names) to choose
// from, ten questions a round. The deck's level grows after two good rounds in a row.
class FindPage : public QWidget {
public:
    FindPage(kit::Activity& activity, const DeckPtr& deck, unsigned seed, FindKind kind = FindKind::Picture);
    FindKind kind() const { return m_kind; }
    // For tests and benchmarks: where the right answer is, and the round so far.
    int answerChoice() const;
    kit::ChoiceGrid* grid() const { return m_grid; }
    const kit::Round& round() const { return m_round; }
    bool waitingForAnswer() const { return !m_busy; }
    void startRound();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void ask();
    void chosen(int choice);
    kit::Mastery& mastery();
    kit::Activity& m_activity;
    DeckPtr m_deck;
    FindKind m_kind;
    kit::Progress m_record;  // this game's own level and streak (each game grows on its own)
    std::unique_ptr<kit::Mastery> m_gameMastery;  // the games after the first keep their own record
    QuestionMaker m_maker;
    Question m_question{};
    kit::Round m_round;
    kit::ChoiceGrid* m_grid;
    std::vector<int> m_marks;  // per question: 0 not yet, 1 right after a try, 2 right at once
    bool m_missed = false;
    bool m_busy = false;
    int m_serial = 0;  // guards delayed steps against a round that was restarted meanwhile
};

// "分一分": one card at a time is shown and said; the child drags it into one of two baskets (or
// touches a basket, or picks it with the keyboard). Six to ten cards a round, growing with the level.
class SortPage : public QWidget {
public:
    SortPage(kit::Activity& activity, const DeckPtr& deck, unsigned seed);
    void startRound();
    // For tests: the card being sorted (an index into the deck's sorting items), the baskets, the round.
    int item() const { return m_current < static_cast<int>(m_items.size()) ? m_items[m_current] : -1; }
    kit::PictureButton* basket(int group) const { return m_baskets[group]; }
    const kit::Round& round() const { return m_round; }
    bool waitingForAnswer() const { return !m_busy; }
    int level() const { return m_record.level(); }
    // Where the card to sort is drawn when it is not being dragged.
    QRectF cardRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void ask();
    void put(int group);
    void drawItem(QPainter& p, const QRectF& r, int item) const;
    kit::Activity& m_activity;
    DeckPtr m_deck;
    kit::Progress m_record;
    kit::Mastery m_mastery;
    kit::Round m_round;
    kit::PictureButton* m_baskets[2];
    QWidget* m_chip;               // the card itself, above the baskets while it is dragged over them
    std::vector<int> m_items;      // the round's cards, in the order asked
    std::vector<int> m_sorted[2];  // the cards already in each basket
    std::vector<int> m_marks;
    int m_current = 0;
    bool m_missed = false;
    bool m_busy = false;
    bool m_dragging = false;
    QPointF m_grab;  // where the card was taken, relative to its top left
    QPointF m_at;    // the dragged card's top left
    int m_serial = 0;
};

}  // namespace ktrws
