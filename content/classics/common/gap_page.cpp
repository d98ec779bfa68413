// SPDX-License-Identifier: GPL-3.0-or-later
#include "gap_page.h"

#include <kit/activity.h>
#include <kit/style.h>
#include <kit/voice.h>
#include <kit/widgets.h>

#include <QPainter>
#include <QTimer>
#include "classic_page.h"
#include "order_page.h"

namespace jdsds {

namespace st = kit::style;

int GapPage::choicesAtLevel(int level) { return level <= 1 ? 3 : level == 2 ? 4 : 5; }

GapPage::GapPage(kit::Activity& activity, const Text& text, std::function<void()> back)
    : m_activity(activity), m_back(std::move(back)), m_rng(std::random_device{}()) {
    for (const Section& s : text.sections) m_lines.insert(m_lines.end(), s.lines.begin(), s.lines.end());
    m_grid = new kit::ChoiceGrid(this);
    connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) { choose(i); });
    m_again = new kit::PictureButton("speaker-high-volume", "再听一遍", this);
    connect(m_again, &kit::PictureButton::clicked, this, [this] { say(); });
    m_activity.setBackAction(m_back);
    ask();
}

void GapPage::ask() {
    m_solved = false;
    // The lines the child misses come back more often (the record's mastery), never twice in a row.
    m_q = makeGap(m_lines, choicesAtLevel(m_activity.progress().level()), m_rng, m_q.line,
                  gapLine(m_lines, m_activity.mastery()));
    m_recorded = false;
    std::vector<kit::ChoiceGrid::Choice> choices;
    for (const QString& c : m_q.choices) {
        choices.push_back({QString(), QString(),
                           [c](QPainter& p, const QRectF& r) {
                               p.setPen(st::kInk);
                               p.setFont(st::kaiFont(int(std::min(r.width(), r.height()) * 0.7)));
                               p.drawText(r, Qt::AlignCenter, c);
                           },
                           c});
    }
    m_grid->setChoices(choices);
    for (int i = 0; i < m_grid->count(); ++i) m_grid->button(i)->setColor(st::bright(i));
    update();
    say();
}

void GapPage::say() {
    if (m_q.line < 0) return;
    const Line& l = m_lines[m_q.line];
    kit::Speech speech;
    if (!m_solved) speech.push_back(kit::zh("听一听，少了哪个字？", "tīng yi tīng shǎo le nǎ gè zì"));
    speech.push_back(kit::zh(l.text, l.reading()));
    kit::voice().say(speech);
}

void GapPage::choose(int index) {
    if (m_solved || m_q.line < 0 || m_round.done()) return;
    const bool right = index == m_q.answer;
    m_round.answer(right);
    // Only the first answer to a line tells what the child knows.
    if (!m_recorded) {
        m_recorded = true;
        m_activity.mastery().record(m_lines[m_q.line].text, right);
    }
    if (!right) {
        m_activity.encourage(m_grid->button(index));
        kit::voice().say(gapHint(m_lines, m_q), this);
        return;
    }
    m_solved = true;
    m_activity.celebrate(m_grid->button(index));
    update();
    QTimer::singleShot(1800, this, [this] {
        if (!m_round.done()) {
            ask();
            return;
        }
        const int stars = m_round.stars();
        m_activity.addStars(stars);
        if (m_round.levelUp() && m_activity.progress().level() < 3)
            m_activity.setLevel(m_activity.progress().level() + 1);
        m_activity.roundFinished(stars, this, m_back);
    });
}

void GapPage::resizeEvent(QResizeEvent*) {
    m_grid->setGeometry(60, 190, width() - 120, height() - 190 - 120);
    m_again->setGeometry(width() / 2 - 80, height() - 112, 160, 100);
}

void GapPage::paintEvent(QPaintEvent*) {
    if (m_q.line < 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF panel(24, 12, width() - 48, 160);
    st::drawPanel(p, panel, Qt::white, 20);
    const Line& l = m_lines[m_q.line];
    // The line with the missing character as an empty box (shown lit once found); pinyin over all.
    const QString& shownText = l.text;
    const int size = l.text.size() > 14 ? 36 : 44;
    QImage probe(1, 1, QImage::Format_ARGB32);
    QPainter measure(&probe);
    const auto rects = st::drawRuby(measure, QPointF(0, 0), shownText, l.pinyin, size);
    measure.end();
    const qreal width = rects.empty() ? 0 : rects.back().right();
    const QPointF at(panel.center().x() - width / 2, panel.top() + 24);
    p.setPen(st::kInk);
    const auto drawn =
        st::drawRuby(p, at, shownText, l.pinyin, size, m_solved ? m_q.ch : -1, m_solved ? m_q.ch + 1 : -1);
    if (!m_solved && m_q.ch < int(drawn.size())) {
        // The character drawn is covered: an empty box where it goes.
        p.setPen(QPen(st::kAccent, 3, Qt::DashLine));
        p.setBrush(Qt::white);
        p.drawRoundedRect(drawn[m_q.ch].adjusted(-2, -2, 2, 2), 8, 8);
    }
}

namespace {

void showReadingWithGap(kit::Activity& a, std::shared_ptr<const Text> text) {
    ClassicPage::Extra game{"puzzle-piece", "填一填", [&a, text] {
                                a.setPage(new GapPage(a, *text, [&a, text] { showReadingWithGap(a, text); }));
                            }};
    // 排一排: three lines of a passage, four from the game's second level.
    ClassicPage::Extra order{
        "shuffle-tracks-button", OrderPage::kGame, [&a, text] {
            a.setPage(new OrderPage(
                a,
                [text](int level, std::mt19937& rng) { return orderPassage(*text, level <= 1 ? 3 : 4, rng); },
                [&a, text] { showReadingWithGap(a, text); }));
        }};
    a.setPage(new ClassicPage(a, *text, 4, true, game, order));
    a.setBackAction(nullptr);
}

}  // namespace

void openClassicWithGap(kit::Activity& a, Classic which, const kit::Speech& instruction) {
    QString error;
    const auto text = loadClassic(which, &error);
    if (!text) return a.fail(error);
    showReadingWithGap(a, std::make_shared<const Text>(*text));
    a.instruct(instruction);
}

}  // namespace jdsds
