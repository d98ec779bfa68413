// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 填一填, the game of 三字经 and 弟子规: a line is read aloud with one character left out of the
// print; the child picks the missing character. Ten a round; stars and the level are kept in the
// activity's progress (level 1: three characters to choose from, then four, then five).
#include <kit/round.h>
#include <kit/voice.h>
#include <QWidget>
#include <functional>
#include <random>

#include "classic.h"

namespace kit {
class Activity;
class ChoiceGrid;
class PictureButton;
}  // namespace kit

namespace jdsds {

class GapPage : public QWidget {
public:
    GapPage(kit::Activity& activity, const Text& text, std::function<void()> back);
    const GapQuestion& question() const { return m_q; }
    const std::vector<Line>& lines() const { return m_lines; }
    // Choices at a level (1-based).
    static int choicesAtLevel(int level);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void ask();
    void say();
    void choose(int index);

    kit::Activity& m_activity;
    std::vector<Line> m_lines;
    std::function<void()> m_back;
    kit::Round m_round{10};
    std::mt19937 m_rng;
    GapQuestion m_q;
    bool m_solved = false;
    bool m_recorded = false;
    kit::ChoiceGrid* m_grid;
    kit::PictureButton* m_again;
};

// Loads `which`, shows its reading page with 填一填 as the extra button (the game comes back to the page)
// and speaks `instruction`; a text that cannot be loaded shows the kit's failure page instead.
void openClassicWithGap(kit::Activity& a, Classic which, const kit::Speech& instruction);

}  // namespace jdsds
