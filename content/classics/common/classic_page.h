// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The reading page of 三字经, 弟子规 and 百家姓: a section's lines with pinyin, lit as the voice reads
// them; "朗读" reads on from the first line in view, "跟我读" pauses after every line for the child;
// touching a line reads it alone and shows what it means (where we explain it).
#include <QWidget>
#include <functional>
#include <vector>

#include "classic.h"
#include "recitation.h"
#include "text_view.h"

namespace kit {
class Activity;
class PictureButton;
}  // namespace kit

namespace jdsds {

class ClassicPage : public QWidget {
    Q_OBJECT
public:
    struct Extra {  // one more button in the control row, e.g. 百家姓's "找姓氏"
        QString picture;
        QString caption;
        std::function<void()> action;
    };
    ClassicPage(kit::Activity& activity, const Text& text, int rows, bool meanings, Extra extra = {},
                Extra second = {});

    void showSection(int index);
    // Shows line `line` of the current section with `length` characters from `ch` lit, and selects it.
    void point(int line, int ch, int length);
    int section() const { return m_section; }
    Recitation& recitation() { return m_recitation; }
    TextView& view() { return *m_view; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void select(int line);
    void layoutControls();

    kit::Activity& m_activity;
    Text m_text;
    bool m_meanings;
    int m_section = 0;
    int m_selected = -1;
    int m_explainAfter = -1;  // the line touched, whose meaning is said once it has been read
    TextView* m_view;
    Recitation m_recitation;
    std::vector<kit::PictureButton*> m_sectionButtons;
    std::vector<kit::PictureButton*> m_controls;
    QRect m_meaningRect;
};

}  // namespace jdsds
