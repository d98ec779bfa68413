// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pages of a card activity: the first screen (看一看 / 找一找, and 调一调 for colours), browsing
// card by card, the "find it" game and paint mixing. Each page draws and forwards input; the rules are
// in deck.h.
#include <QWidget>
#include <memory>

#include <kit/activity.h>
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

}  // namespace ktrws
