// SPDX-License-Identifier: GPL-3.0-or-later
#include "text_view.h"

#include <kit/style.h>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <algorithm>

namespace jdsds {

TextView::TextView(QWidget* parent) : QWidget(parent) {
    // Reached by Tab like the kit's buttons, so the keys can read any line too.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(QString::fromUtf8("课文"));
    m_tick.setInterval(50);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (m_turnLine < 0 || m_turnClock.elapsed() > m_turnMs) {
            m_turnLine = -1;
            m_tick.stop();
        }
        update();
    });
}

void TextView::setLines(const std::vector<Line>& lines, std::vector<int> sizes) {
    m_lines = lines;
    m_sizes = std::move(sizes);
    m_first = 0;
    m_litLine = m_litChar = m_selected = m_turnLine = m_keyLine = -1;
    update();
}

void TextView::setCharSize(int size) {
    m_charSize = size;
    update();
}

void TextView::setRows(int rows) {
    m_rows = std::max(1, rows);
    update();
}

int TextView::sizeOf(int line) const {
    return line < int(m_sizes.size()) && m_sizes[line] > 0 ? m_sizes[line] : m_charSize;
}

int TextView::rowHeight() const { return height() / m_rows; }

void TextView::setFirstRow(int first) {
    first = std::clamp(first, 0, std::max(0, int(m_lines.size()) - m_rows));
    if (first == m_first) return;
    m_first = first;
    update();
}

void TextView::setLit(int line, int ch, int length) {
    m_litLine = line;
    m_litChar = ch;
    m_litLength = length;
    // Keep the line being read in view, turning the page as a reader would.
    if (line >= 0 && (line < m_first || line >= m_first + m_rows)) setFirstRow(line);
    update();
}

void TextView::showTurn(int line, int ms) {
    m_turnLine = line;
    m_turnMs = ms;
    m_turnClock.start();
    m_tick.start();
    update();
}

void TextView::setSelected(int line) {
    m_selected = line;
    update();
}

QRect TextView::lineRect(int line) const {
    if (line < m_first || line >= m_first + m_rows || line >= int(m_lines.size())) return {};
    const int h = rowHeight();
    return QRect(0, (line - m_first) * h, width(), h);
}

qreal TextView::rubyWidth(const Line& line, int size) const {
    // The cells widen for long syllables: measure by drawing once into a recording, not the screen.
    const QString key = QString::number(size) + line.text;
    const auto found = m_widths.constFind(key);
    if (found != m_widths.constEnd()) return found.value();
    QPicture picture;
    QPainter p(&picture);
    const auto rects = kit::style::drawRuby(p, QPointF(0, 0), line.text, line.pinyin, size);
    qreal right = 0;
    for (const QRectF& r : rects) right = std::max(right, r.right());
    m_widths.insert(key, right);
    return right;
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = rowHeight();
    for (int row = 0; row < m_rows; ++row) {
        const int i = m_first + row;
        if (i >= int(m_lines.size())) break;
        const Line& line = m_lines[i];
        const QRectF band(8, row * h + 3, width() - 16, h - 6);
        if (i == m_litLine) kit::style::drawPanel(p, band, kit::style::kSoft, 18);
        if (i == m_selected) {
            p.setPen(QPen(kit::style::kAccent, 3));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(band, 18, 18);
        }
        if (i == m_keyLine && hasFocus() && m_focusShown) {
            // The keyboard's place, in the ring colour of the kit's buttons.
            p.setPen(QPen(QColor(0x1E, 0x6F, 0xD9), 4, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(band.adjusted(-2, -1, 2, 1), 20, 20);
        }
        const int size = sizeOf(i);
        const qreal width = rubyWidth(line, size);
        const qreal top = row * h + (h - size * 1.75) / 2;
        const QPointF topLeft((this->width() - width) / 2, top);
        const bool lit = i == m_litLine && m_litChar >= 0;
        p.setPen(kit::style::kInk);  // drawRuby writes in the painter's pen colour
        kit::style::drawRuby(p, topLeft, line.text, line.pinyin, size, lit ? m_litChar : -1,
                             lit ? m_litChar + m_litLength : -1);
        if (i == m_turnLine && m_turnMs > 0) {
            const qreal left = std::max<qreal>(0, m_turnMs - m_turnClock.elapsed()) / m_turnMs;
            const QRectF bar(band.left() + 40, band.bottom() - 10, (band.width() - 80) * left, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(kit::style::kGood);
            p.drawRoundedRect(bar, 3, 3);
        }
    }
}

void TextView::keyPressEvent(QKeyEvent* e) {
    const int n = int(m_lines.size());
    if (n == 0) return QWidget::keyPressEvent(e);
    m_focusShown = true;
    int line = m_keyLine < 0 ? m_first : m_keyLine;
    switch (e->key()) {
        case Qt::Key_Up:
        case Qt::Key_Left:
            line = std::max(0, line - (m_keyLine < 0 ? 0 : 1));
            break;
        case Qt::Key_Down:
        case Qt::Key_Right:
            line = std::min(n - 1, line + (m_keyLine < 0 ? 0 : 1));
            break;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (m_keyLine < 0) m_keyLine = line;
            update();
            emit lineClicked(m_keyLine);
            return;
        default:
            return QWidget::keyPressEvent(e);
    }
    m_keyLine = line;
    if (line < m_first || line >= m_first + m_rows) setFirstRow(line < m_first ? line : line - m_rows + 1);
    setAccessibleName(m_lines[size_t(line)].text);
    update();
}

void TextView::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    m_focusShown = e->reason() != Qt::ActiveWindowFocusReason;
    if (m_keyLine < 0 && !m_lines.empty())
        m_keyLine = std::clamp(m_litLine, m_first, int(m_lines.size()) - 1);
    update();
}

void TextView::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

void TextView::mousePressEvent(QMouseEvent* e) {
    const int h = rowHeight();
    if (h <= 0) return;
    const int i = m_first + int(e->position().y()) / h;
    if (i >= 0 && i < int(m_lines.size())) emit lineClicked(i);
}

}  // namespace jdsds
