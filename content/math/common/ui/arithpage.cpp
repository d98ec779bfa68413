// SPDX-License-Identifier: GPL-3.0-or-later
#include "arithpage.h"

#include <QTimer>

#include "draw.h"

namespace sxxxs {

namespace st = kit::style;

ArithQuizPage::ArithQuizPage(kit::Activity& a, const std::vector<ArithLevel>& levels, int level,
                             std::function<void()> back)
    : QuizPage(a, static_cast<int>(levels.size()), std::move(back)), m_level(levels.at(level - 1)) {
    m_prompt = new Canvas(this, [this](QPainter& p, const QRectF& r) {
        st::drawPanel(p, r, Qt::white, 20);
        QString text = shown(m_q);
        if (waiting() || (m_level.column && m_step == static_cast<int>(m_steps.size())))
            text.replace('?', QString::number(answerOf(m_q)));
        drawFitted(p, r.adjusted(12, 4, -12, -4), text, 64, st::kInk);
    });
    m_prompt->setGeometry(kPromptRect);
    m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) { paintArt(p, r); });
    m_art->setGeometry(kArtRect);
    addPad(m_level.column ? 1 : 2);
    m_known = knownItems();
}

int ArithQuizPage::currentPlace() const {
    if (!m_level.column || m_step >= static_cast<int>(m_steps.size())) return -1;
    return m_steps[m_step].place;
}

void ArithQuizPage::ask() {
    // A round never asks the same question twice; the next round may, but not straight after.
    if (round().asked() == 0 && m_asked.size() > 1) m_asked.erase(m_asked.begin(), m_asked.end() - 1);
    // The candidates: sums asked before that this level still asks (the mastery brings back the
    // missed ones), and a few new ones.
    std::vector<Arith> candidates;
    for (const QString& key : m_known) {
        const auto q = arithFromKey(key);
        if (q && fits(*q, m_level) && std::find(m_asked.begin(), m_asked.end(), *q) == m_asked.end())
            candidates.push_back(*q);
    }
    std::vector<Arith> avoid = m_asked;
    for (int i = 0; i < kFreshCandidates; ++i) {
        candidates.push_back(generate(m_level, m_rng, avoid));
        avoid.push_back(candidates.back());
    }
    m_q = pickQuestion(candidates, itemKey);
    if (!m_known.contains(item())) m_known << item();
    m_asked.push_back(m_q);
    m_thing = QString::fromUtf8(things()[uniform(m_rng, 0, static_cast<int>(things().size()) - 1)].picture);
    m_steps = m_level.column ? columnSteps(m_q) : std::vector<ColumnStep>{};
    m_step = 0;
    m_prompt->update();
    m_art->update();
    if (m_level.column) {
        speakStep();
    } else {
        m_activity.instruct({say(spoken(m_q))});
    }
}

void ArithQuizPage::speakStep() {
    kit::Speech speech;
    if (m_step == 0) speech.push_back(say(spoken(m_q), 400));
    speech.push_back(say(columnStepWords(m_q, m_steps[m_step])));
    m_activity.instruct(speech);
}

void ArithQuizPage::padEntered(int value) {
    // A wrong answer is met with a hint for this very question; the instruction itself stays for the
    // listen-again button.
    if (!m_level.column) {
        if (!answered(value == answerOf(m_q), m_answerBox)) hint(hintFor(m_q));
        return;
    }
    const ColumnStep& s = m_steps[m_step];
    if (value != s.digit) {
        answered(false, m_answerBox);
        kit::voice().say({say("再算一算。", "zài suàn yi suàn", 200), say(columnStepWords(m_q, s))});
        return;
    }
    ++m_step;
    m_pad->clear();
    m_art->update();
    m_prompt->update();
    if (m_step == static_cast<int>(m_steps.size())) {
        answered(true, m_answerBox);
        return;
    }
    kit::playCue(kit::Cue::Snap);
    kit::Speech speech;
    if (m_q.op == Op::Add && s.top + s.bottom + s.carryIn >= 10)
        speech.push_back(say("满十，向前一位进一。", "mǎn shí xiàng qián yí wèi jìn yī", 300));
    speech.push_back(say(columnStepWords(m_q, m_steps[m_step])));
    m_activity.instruct(speech);
}

void ArithQuizPage::paintArt(QPainter& p, const QRectF& r) {
    if (m_level.column) {
        paintColumns(p, r);
        return;
    }
    if (m_q.op == Op::Mul || m_q.op == Op::Div) {
        // Rows of things: b rows of a for ×, the a things shared into b rows for ÷.
        const int rows = m_q.b, perRow = m_q.op == Op::Mul ? m_q.a : m_q.a / std::max(1, m_q.b);
        drawThings(p, r, m_thing, rows * perRow, perRow);
        return;
    }
    if (m_q.op == Op::Sub) {
        drawThings(p, r.adjusted(0, 10, 0, -10), m_thing, m_q.a, m_q.a > 10 ? 10 : 5, m_q.a - m_q.b);
        return;
    }
    // Addition: the two groups side by side with a plus between, at one size.
    drawTwoGroups(p, r, m_thing, m_q.a, m_q.b);
}

void ArithQuizPage::paintColumns(QPainter& p, const QRectF& r) {
    st::drawPanel(p, r, Qt::white, 20);
    const int places =
        std::max<int>(static_cast<int>(m_steps.size()), QString::number(std::max(m_q.a, m_q.b)).size());
    const qreal cell = 96;
    const qreal right = r.center().x() + cell * places / 2 + 30;
    const qreal top = r.top() + 40;
    auto digitAt = [](int value, int place) { return value / (place == 0 ? 1 : place == 1 ? 10 : 100) % 10; };
    auto cellRect = [&](int place, int row) {
        return QRectF(right - (place + 1) * cell, top + row * (cell + 14), cell, cell);
    };
    // The place being worked on is shaded.
    const int current = currentPlace();
    if (current >= 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(st::kSoft);
        p.drawRoundedRect(QRectF(cellRect(current, 0).left(), top - 30, cell, 3 * (cell + 14) + 20), 14, 14);
    }
    const int aDigits = QString::number(m_q.a).size(), bDigits = QString::number(m_q.b).size();
    for (int place = 0; place < aDigits; ++place)
        drawFitted(p, cellRect(place, 0), QString::number(digitAt(m_q.a, place)), 80, st::kInk);
    for (int place = 0; place < bDigits; ++place)
        drawFitted(p, cellRect(place, 1), QString::number(digitAt(m_q.b, place)), 80, st::kInk);
    drawFitted(p, cellRect(std::max(aDigits, bDigits), 1).adjusted(20, 0, 20, 0), symbolOf(m_q.op), 72,
               st::kAccent);
    const qreal lineY = top + 2 * (cell + 14) - 8;
    p.setPen(QPen(st::kInk, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(right - (places + 1) * cell + 10, lineY), QPointF(right, lineY));
    for (int i = 0; i < m_step; ++i) {
        const ColumnStep& s = m_steps[i];
        drawFitted(p, cellRect(s.place, 2), QString::number(s.digit), 80, st::kGood);
        // The carried one, small above the next place's upper digit; the borrow, a dot over the lender.
        if (m_q.op == Op::Add && s.top + s.bottom + s.carryIn >= 10) {
            const QRectF c = cellRect(s.place + 1, 1);
            drawFitted(p, QRectF(c.left() + cell * 0.55, c.top() - 6, cell * 0.4, cell * 0.4),
                       QStringLiteral("1"), 30, st::kAccent);
        }
        if (s.lends) {
            const QRectF c = cellRect(s.place + 1, 0);
            p.setPen(Qt::NoPen);
            p.setBrush(st::kAccent);
            p.drawEllipse(QPointF(c.center().x(), c.top() - 8), 8, 8);
        }
    }
}

}  // namespace sxxxs
