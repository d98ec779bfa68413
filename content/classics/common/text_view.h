// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines of a classical text with pinyin over every character, centred, a few rows at a time. The line
// being read is lit on a soft band and its character being heard is drawn lit; during the child's turn
// a bar under the line runs out. Touching a line reports it; so does Space or Enter on the line the
// keys have reached (Tab to the text, then the arrows; a ring shows the place).
#include <QElapsedTimer>
#include <QHash>
#include <QTimer>
#include <QWidget>
#include <vector>

#include "classic.h"

namespace jdsds {

class TextView : public QWidget {
    Q_OBJECT
public:
    explicit TextView(QWidget* parent = nullptr);

    // `sizes` optionally gives a character size per line (e.g. a smaller author line).
    void setLines(const std::vector<Line>& lines, std::vector<int> sizes = {});
    void setCharSize(int size);
    void setRows(int rows);  // how many lines show at once

    // Lights line `line` and `length` characters of it from index `ch` (ch -1: the line only).
    void setLit(int line, int ch, int length = 1);
    void showTurn(int line, int ms);
    void setSelected(int line);  // the line whose meaning is shown (outlined)

    int firstRow() const { return m_first; }
    void setFirstRow(int first);
    int rows() const { return m_rows; }
    int lineCount() const { return int(m_lines.size()); }
    // The rectangle of line `line` in this widget, empty when it is not shown.
    QRect lineRect(int line) const;
    int keyLine() const { return m_keyLine; }  // the line the keys are on, -1 before any key

signals:
    void lineClicked(int line);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    int sizeOf(int line) const;
    qreal rubyWidth(const Line& line, int size) const;
    int rowHeight() const;

    std::vector<Line> m_lines;
    std::vector<int> m_sizes;
    int m_charSize = 32;
    int m_rows = 5;
    int m_first = 0;
    int m_litLine = -1, m_litChar = -1, m_litLength = 1;
    int m_selected = -1;
    int m_keyLine = -1;
    // The focus came from the keys, not from a window that just opened: only then is the ring drawn.
    bool m_focusShown = false;
    int m_turnLine = -1, m_turnMs = 0;
    QElapsedTimer m_turnClock;
    QTimer m_tick;
    mutable QHash<QString, qreal> m_widths;
};

}  // namespace jdsds
