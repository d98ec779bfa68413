// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 加法口诀 and 乘法口诀: the rhyme laid out as its triangle, chanted line by line with the line lit as
// the voice reaches it, any line said when touched, and a quiz that asks the lines a child misses
// more often.
#include "arith.h"
#include "chants.h"
#include "page.h"

namespace sxxxs {

struct ChantSetup {
    const std::vector<ChantLine>* lines;
    Op op;                       // Add or Mul: how a line is asked in the quiz
    QSizeF cell;                 // one line's box in the triangle
    std::vector<int> levelEnds;  // level n asks the lines [0, levelEnds[n-1])
    std::vector<LevelName> levelNames;
};

// The two activities' setups, the tests' too.
ChantSetup additionSetup();
ChantSetup multiplicationSetup();

// The triangle as the activity's first page; its buttons lead to the chant and the quiz.
QWidget* chantPage(kit::Activity& a, const ChantSetup& setup);

// Where a line's box stands on the triangle's board.
QRectF chantCellRect(const ChantSetup& setup, const ChantLine& line);
// How the lines are written in their boxes: all on one line, or all in two (the two numbers over the
// rest: 三七 / 二十一), whichever lets the smallest line be largest, and every line at that one size,
// so that no line of the table is harder to read than its neighbours.
struct ChantCellText {
    int pixelSize = 0;
    bool twoLines = false;
};
ChantCellText chantCellText(const ChantSetup& setup);
// A line's text as written in its box: one string, or two when `twoLines`.
QStringList chantCellLines(const ChantLine& line, bool twoLines);

class ChantQuizPage : public QuizPage {
    Q_OBJECT
public:
    ChantQuizPage(kit::Activity& a, const ChantSetup& setup, int level, std::function<void()> back);
    int line() const { return m_line; }
    const Arith& question() const { return m_q; }

protected:
    void ask() override;
    void confirm() override;
    void padEntered(int value) override;

private:
    ChantSetup m_setup;
    int m_poolSize;
    int m_line = -1;
    Arith m_q;
    Canvas* m_prompt;
    Canvas* m_art;
    bool m_showLine = false;
};

}  // namespace sxxxs
