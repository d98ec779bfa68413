// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 排一排: three or four lines of a passage shown as shuffled cards; the child taps them (or Tab +
// Space) in order into numbered slots. Each line placed is read aloud, a wrong card wiggles and the
// child tries again; the whole passage is read when it is complete. Five passages a round; the game
// keeps its own level (three lines, then four, for the chants).
#include <kit/progress.h>
#include <kit/round.h>
#include <QWidget>
#include <functional>
#include <random>

#include "classic.h"

namespace kit {
class Activity;
class PictureButton;
}  // namespace kit

namespace jdsds {

class OrderPage : public QWidget {
public:
    // The game's key in the record and in activity.json's "games".
    static const char* const kGame;
    // `passage` gives the lines of one question at a level (1-based), drawn with the rng.
    using Source = std::function<std::vector<Line>(int level, std::mt19937& rng)>;
    OrderPage(kit::Activity& activity, Source passage, std::function<void()> back,
              unsigned seed = std::random_device{}());
    const std::vector<Line>& passage() const { return m_lines; }
    // For each card shown (in the grid's order), its line's index in the passage.
    const std::vector<int>& cards() const { return m_cards; }
    int placed() const { return m_placed; }
    // The card shown at `index` (in the cards() order).
    kit::PictureButton* card(int index) const { return m_buttons.at(index); }
    QWidget& cardsBox() { return *m_box; }
    const kit::Round& round() const { return m_round; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ask();
    void choose(int index);
    void layoutCards();
    QString key() const;

    kit::Activity& m_activity;
    Source m_source;
    std::function<void()> m_back;
    std::mt19937 m_rng;
    kit::Progress m_record;
    kit::Round m_round{5};
    std::vector<Line> m_lines;
    std::vector<int> m_cards;
    int m_placed = 0;
    bool m_missed = false;
    QWidget* m_box;  // the cards, wide enough for a line each
    std::vector<kit::PictureButton*> m_buttons;
    kit::PictureButton* m_again;
};

}  // namespace jdsds
