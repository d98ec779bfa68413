// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Hear and pick" as 英文字母, 学习音标 and 趣味英语 play it: something is heard, the child picks its
// card among three to six (more with the level, kept in the activity's progress, up to 3); ten a
// round. The page does the round: the first answer of each question goes into the child's record
// (kit/mastery.h), a wrong card wiggles and the game's hint for this very question is said, a right
// one is praised and, after a pause, the next question comes; a double tap is one answer.
#include <QWidget>
#include <functional>
#include <memory>
#include <random>

#include <kit/kit.h>

#include "rules.h"

namespace yyxxs {

class PickGame : public QWidget {
    Q_OBJECT
public:
    // `afterRound` runs when the child leaves the round's stars (e.g. back to the activity's home).
    PickGame(kit::Activity& a, std::function<void()> afterRound, int pauseMs = 2000);
    // Repeatable draws (tests): the choices and the pick of the items.
    void seed(unsigned seed);
    const QString& item() const { return m_item; }
    int rightChoice() const { return m_right; }
    kit::ChoiceGrid* grid() const { return m_grid; }
    const kit::Round& round() const { return m_round; }
    // Starts the first question; a subclass calls it at the end of its constructor.
    void begin();

signals:
    void asked();

protected:
    void resizeEvent(QResizeEvent*) override;
    // Builds the next question: the grid's choices, then setQuestion().
    virtual void ask() = 0;
    // Says the question (also the listen-again button).
    virtual void say() = 0;
    virtual kit::Speech hint() const = 0;
    virtual void solved(int /*choice*/) {}
    void setQuestion(int rightChoice, const QString& item);
    int level() const;
    int cards() const { return choicesAtLevel(level()); }
    std::mt19937& rng() { return m_rng; }
    // The next of `keys` to ask (rules.h: every item once before any again, the missed ones sooner).
    int nextItem(const QStringList& keys) { return nextOf(*m_deck, keys); }

    kit::Activity& m_activity;

private:
    void choose(int i);

    std::function<void()> m_afterRound;
    int m_pauseMs;
    std::mt19937 m_rng{std::random_device{}()};
    std::unique_ptr<kit::Mastery> m_ownMastery;
    std::unique_ptr<kit::Deck> m_deck;
    kit::Round m_round{10};
    kit::ChoiceGrid* m_grid;
    kit::PictureButton* m_again;
    int m_right = -1;
    QString m_item;
    bool m_recorded = false;
    bool m_solved = false;
};

}  // namespace yyxxs
