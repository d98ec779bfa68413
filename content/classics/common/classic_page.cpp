// SPDX-License-Identifier: GPL-3.0-or-later
#include "classic_page.h"

#include <kit/activity.h>
#include <kit/style.h>
#include <kit/voice.h>
#include <kit/widgets.h>
#include <QPainter>

namespace jdsds {

namespace {
constexpr int kBarHeight = 64;
constexpr int kControlHeight = 84;
constexpr int kMeaningHeight = 92;
}  // namespace

ClassicPage::ClassicPage(kit::Activity& activity, const Text& text, int rows, bool meanings, Extra extra,
                         Extra second)
    : m_activity(activity), m_text(text), m_meanings(meanings), m_view(new TextView(this)) {
    m_view->setRows(rows);
    m_view->setCharSize(rows > 5 ? 28 : 30);
    if (m_text.sections.size() > 1) {
        for (int i = 0; i < int(m_text.sections.size()); ++i) {
            auto* b = new kit::PictureButton({}, m_text.sections[i].title, this);
            b->setColor(kit::style::bright(i));
            connect(b, &kit::PictureButton::clicked, this, [this, i] { showSection(i); });
            m_sectionButtons.push_back(b);
        }
    }
    auto control = [this](const QString& picture, const QString& caption, std::function<void()> action) {
        auto* b = new kit::PictureButton(picture, caption, this);
        connect(b, &kit::PictureButton::clicked, this, std::move(action));
        m_controls.push_back(b);
    };
    control("up-arrow", "上一页", [this] {
        m_explainAfter = -1;
        m_recitation.stop();
        m_view->setFirstRow(m_view->firstRow() - m_view->rows());
    });
    control("speaker-high-volume", "朗读", [this] {
        m_explainAfter = -1;
        m_recitation.read(m_view->firstRow());
    });
    control("speaking-head", "跟我读", [this] {
        m_explainAfter = -1;
        m_recitation.followMe(m_view->firstRow());
    });
    control("stop-button", "停", [this] {
        m_explainAfter = -1;
        m_recitation.stop();
    });
    control("down-arrow", "下一页", [this] {
        m_explainAfter = -1;
        m_recitation.stop();
        m_view->setFirstRow(m_view->firstRow() + m_view->rows());
    });
    if (extra.action) control(extra.picture, extra.caption, extra.action);
    if (second.action) control(second.picture, second.caption, second.action);

    connect(&m_recitation, &Recitation::lit, this, [this](int line, int ch) {
        m_view->setLit(line, ch);
        if (line >= 0 && m_meanings) select(line);
    });
    connect(&m_recitation, &Recitation::yourTurn, m_view, &TextView::showTurn);
    connect(m_view, &TextView::lineClicked, this, [this](int line) {
        select(line);
        m_explainAfter = m_meanings ? line : -1;
        m_recitation.read(line, line + 1);
    });
    // A line touched is read, then what it means is said in plain words.
    connect(&m_recitation, &Recitation::finished, this, [this] {
        const int line = std::exchange(m_explainAfter, -1);
        const auto& lines = m_text.sections[m_section].lines;
        if (line < 0 || line >= int(lines.size()) || lines[line].meaning.isEmpty()) return;
        kit::Utterance meaning = kit::zh(lines[line].meaning, lines[line].meaningReading);
        kit::voice().say({meaning});
    });
    showSection(0);
}

void ClassicPage::showSection(int index) {
    if (index < 0 || index >= int(m_text.sections.size())) return;
    m_recitation.stop();
    m_explainAfter = -1;
    m_section = index;
    m_selected = -1;
    m_recitation.setLines(m_text.sections[index].lines);
    m_view->setLines(m_text.sections[index].lines);
    for (int i = 0; i < int(m_sectionButtons.size()); ++i) m_sectionButtons[i]->setSelected(i == index);
    update();
}

void ClassicPage::point(int line, int ch, int length) {
    m_recitation.stop();
    m_view->setFirstRow(line - m_view->rows() / 2);
    m_view->setLit(line, ch, length);
    m_view->setSelected(line);
}

void ClassicPage::select(int line) {
    m_selected = line;
    m_view->setSelected(m_meanings ? line : -1);
    update(m_meaningRect);
}

void ClassicPage::resizeEvent(QResizeEvent*) { layoutControls(); }

void ClassicPage::layoutControls() {
    int top = 6;
    if (!m_sectionButtons.empty()) {
        const int n = int(m_sectionButtons.size());
        const int w = std::min(130, (width() - 40) / n);
        const int left = (width() - w * n) / 2;
        for (int i = 0; i < n; ++i) m_sectionButtons[i]->setGeometry(left + i * w, top, w, kBarHeight);
        top += kBarHeight + 6;
    }
    const int controlsTop = height() - kControlHeight - 8;
    const int meaningTop = m_meanings ? controlsTop - kMeaningHeight - 6 : controlsTop;
    m_view->setGeometry(20, top, width() - 40, meaningTop - top - 4);
    m_meaningRect = m_meanings ? QRect(40, meaningTop, width() - 80, kMeaningHeight) : QRect();
    // The stage's bottom corners are rounded: keep the row 48 px in from each side.
    const int n = int(m_controls.size());
    const int w = std::min(130, (width() - 96) / n);
    const int left = (width() - w * n) / 2;
    for (int i = 0; i < n; ++i) m_controls[i]->setGeometry(left + i * w, controlsTop, w, kControlHeight);
}

void ClassicPage::paintEvent(QPaintEvent*) {
    if (!m_meanings) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    kit::style::drawPanel(p, m_meaningRect, QColor(0xFF, 0xFF, 0xFF), 18);
    const auto& lines = m_text.sections[m_section].lines;
    QString say;
    if (m_selected >= 0 && m_selected < int(lines.size()))
        say = lines[m_selected].meaning.isEmpty() ? QString("这一句的意思，等你长大一些再慢慢体会。")
                                                  : lines[m_selected].meaning;
    else
        say = QString("点一点上面的句子，听一听，再看看它的意思。");
    p.setPen(kit::style::kInk);
    p.setFont(kit::style::font(19));
    p.drawText(QRectF(m_meaningRect).adjusted(18, 8, -18, -8),
               Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, say);
}

}  // namespace jdsds
