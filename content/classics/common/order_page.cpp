// SPDX-License-Identifier: GPL-3.0-or-later
#include "order_page.h"

#include <kit/activity.h>
#include <kit/style.h>
#include <kit/voice.h>
#include <kit/widgets.h>

#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace jdsds {

namespace st = kit::style;

const char* const OrderPage::kGame = "排一排";

OrderPage::OrderPage(kit::Activity& activity, Source passage, std::function<void()> back, unsigned seed)
    : m_activity(activity),
      m_source(std::move(passage)),
      m_back(std::move(back)),
      m_rng(seed),
      m_record(QString::fromUtf8(activity.info().id), QString::fromUtf8(kGame)) {
    m_box = new QWidget(this);
    m_again = new kit::PictureButton("speaker-high-volume", "再听一遍", this);
    connect(m_again, &kit::PictureButton::clicked, this, [this] {
        kit::voice().say(
            {kit::zh("把句子排一排，从第一句开始。", "bǎ jù zi pái yi pái cóng dì yī jù kāi shǐ")});
    });
    // The rounds are recorded under this game, at its own level.
    m_activity.setGame(QString::fromUtf8(kGame));
    m_activity.setBackAction(m_back);
    ask();
}

QString OrderPage::key() const {
    QStringList texts;
    for (const Line& l : m_lines) texts << l.text;
    return texts.join(QString());
}

void OrderPage::ask() {
    m_lines = m_source(m_record.level(), m_rng);
    m_cards = shuffleCards(int(m_lines.size()), m_rng);
    m_placed = 0;
    m_missed = false;
    for (kit::PictureButton* b : m_buttons) b->deleteLater();
    m_buttons.clear();
    for (int k = 0; k < int(m_cards.size()); ++k) {
        const QString text = m_lines[m_cards[k]].text;
        auto* b = new kit::PictureButton(QString(), QString(), m_box);
        // The line itself, large and wrapped, over the card (the card's own picture area is small).
        auto* label = new QLabel(text, b);
        label->setFont(st::kaiFont(30));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet("color: #333; background: transparent;");
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        b->setAccessibleName(text);
        b->setColor(st::bright(k));
        connect(b, &kit::PictureButton::clicked, this, [this, k] { choose(k); });
        b->show();
        m_buttons.push_back(b);
    }
    layoutCards();
    m_activity.showRound(m_round.asked(), m_round.questions());
    update();
    kit::voice().say({kit::zh("把句子排一排，从第一句开始。", "bǎ jù zi pái yi pái cóng dì yī jù kāi shǐ")});
}

void OrderPage::choose(int index) {
    if (index < 0 || index >= int(m_cards.size()) || m_placed >= int(m_lines.size()) || m_round.done())
        return;
    kit::PictureButton* card = m_buttons[index];
    if (m_cards[index] != m_placed) {
        // Not the next line: the card wiggles and stays among the cards; the passage is missed.
        // Only the first try at a passage counts toward the stars.
        if (!m_missed) m_round.answer(false);
        m_missed = true;
        m_activity.encourage(card);
        return;
    }
    const Line& l = m_lines[m_placed];
    ++m_placed;
    card->setVisible(false);
    // The focus goes on to a card still there, so Tab + Space play on without the mouse.
    if (card->hasFocus())
        for (kit::PictureButton* b : m_buttons)
            if (b->isVisible()) {
                b->setFocus(Qt::TabFocusReason);
                break;
            }
    update();
    if (m_placed < int(m_lines.size())) {
        kit::voice().say({kit::zh(l.text, l.reading())}, this);
        return;
    }
    // The passage is complete: read it whole, then praise.
    m_round.answer(true);
    m_activity.mastery(QString::fromUtf8(kGame)).record(key(), !m_missed);
    m_activity.showRound(m_round.asked(), m_round.questions());
    kit::Speech whole;
    for (const Line& line : m_lines) whole.push_back(kit::zh(line.text, line.reading()));
    kit::voice().say(whole, this);
    m_activity.celebrate();
    QTimer::singleShot(1800, this, [this] {
        if (!m_round.done()) {
            ask();
            return;
        }
        const int stars = m_round.stars();
        m_activity.addStars(stars);
        if (m_round.levelUp() && m_record.level() < 2) {
            m_record.setLevel(m_record.level() + 1);
            m_record.save();
        }
        m_activity.roundFinished(stars, this, m_back);
    });
}

void OrderPage::resizeEvent(QResizeEvent*) {
    const int slotsHeight = 4 * 64 + 30;
    m_box->setGeometry(40, slotsHeight, width() - 80, height() - slotsHeight - 120);
    layoutCards();
    m_again->setGeometry(width() / 2 - 80, height() - 112, 160, 100);
}

void OrderPage::layoutCards() {
    // One row of wide cards; each keeps its place when another is taken away.
    const int n = int(m_buttons.size()), gap = 16;
    if (n == 0) return;
    const int w = (m_box->width() - (n - 1) * gap) / n, h = std::min(m_box->height() - 8, 150);
    for (int i = 0; i < n; ++i) {
        m_buttons[i]->setGeometry(i * (w + gap), (m_box->height() - h) / 2, w, h);
        if (auto* label = m_buttons[i]->findChild<QLabel*>()) {
            label->setGeometry(10, 8, w - 20, h - 16);
            // A short line (a poem's) on one row when it still reads large; a long one wraps.
            const int oneRow = int((w - 20) / (label->text().size() + 0.5));
            label->setFont(st::kaiFont(oneRow >= 22 ? std::min(oneRow, 34) : 30));
        }
    }
}

void OrderPage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The numbered slots: the lines placed so far with their pinyin, the others empty.
    for (int i = 0; i < int(m_lines.size()); ++i) {
        const QRectF slot(60, 12 + i * 64, width() - 120, 58);
        st::drawPanel(p, slot, i < m_placed ? Qt::white : QColor(255, 255, 255, 140), 14);
        p.setPen(st::kAccent);
        p.setFont(st::font(26, true));
        p.drawText(QRectF(slot.left() + 8, slot.top(), 48, slot.height()), Qt::AlignCenter,
                   QString::number(i + 1));
        if (i >= m_placed) continue;
        const Line& l = m_lines[i];
        p.setPen(st::kInk);
        st::drawRubyIn(p, slot.adjusted(70, 2, -10, -2), l.text, l.pinyin, 26);
    }
}

}  // namespace jdsds
