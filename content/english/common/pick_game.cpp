// SPDX-License-Identifier: GPL-3.0-or-later
#include "pick_game.h"

#include <QTimer>
#include <algorithm>

namespace yyxxs {

PickGame::PickGame(kit::Activity& a, std::function<void()> afterRound, int pauseMs)
    : m_activity(a),
      m_afterRound(std::move(afterRound)),
      m_pauseMs(pauseMs),
      m_deck(std::make_unique<kit::Deck>(a.mastery())) {
    dealOnceEach(*m_deck);
    m_grid = new kit::ChoiceGrid(this);
    connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) { choose(i); });
    m_again = new kit::PictureButton("speaker-high-volume", "再听一遍", this);
    connect(m_again, &kit::PictureButton::clicked, this, [this] { say(); });
}

void PickGame::seed(unsigned seed) {
    m_rng.seed(seed);
    m_ownMastery = std::make_unique<kit::Mastery>(QString::fromUtf8(m_activity.info().id), QString(), seed);
    m_deck = std::make_unique<kit::Deck>(*m_ownMastery);
    dealOnceEach(*m_deck);
}

void PickGame::begin() {
    m_solved = false;
    m_activity.showRound(m_round.asked(), m_round.questions());
    ask();
    emit asked();
}

void PickGame::resizeEvent(QResizeEvent*) {
    m_grid->setGeometry(60, 16, width() - 120, height() - 150);
    m_again->setGeometry(width() / 2 - 80, height() - 116, 160, 100);
}

void PickGame::setQuestion(int rightChoice, const QString& item) {
    m_right = rightChoice;
    m_item = item;
    m_recorded = false;
    for (int i = 0; i < m_grid->count(); ++i) m_grid->button(i)->setColor(kit::style::bright(i));
    say();
}

int PickGame::level() const { return std::clamp(m_activity.progress().level(), 1, 3); }

void PickGame::choose(int i) {
    if (m_solved || m_round.done()) return;
    const bool right = i == m_right;
    m_round.answer(right);
    // Only the first answer to a question tells what the child knows.
    if (!m_recorded && !m_item.isEmpty()) {
        m_recorded = true;
        (m_ownMastery ? *m_ownMastery : m_activity.mastery()).record(m_item, right);
    }
    if (!right) {
        m_activity.encourage(m_grid->button(i));
        kit::voice().say(hint(), this);
        return;
    }
    m_solved = true;
    m_activity.celebrate(m_grid->button(i));
    solved(i);
    QTimer::singleShot(m_pauseMs, this, [this] {
        if (!m_round.done()) return begin();
        const int stars = m_round.stars();
        m_activity.addStars(stars);
        if (m_round.levelUp() && m_activity.progress().level() < 3)
            m_activity.setLevel(m_activity.progress().level() + 1);
        m_activity.roundFinished(stars, &m_activity, m_afterRound);
    });
}

}  // namespace yyxxs
