// SPDX-License-Identifier: GPL-3.0-or-later
#include "page.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace sxxxs {

namespace st = kit::style;

kit::Utterance say(const Words& w, int pauseAfterMs) {
    kit::Utterance u = kit::zh(w.hanzi, w.pinyin);
    u.pauseAfterMs = pauseAfterMs;
    return u;
}

kit::Utterance say(const char* hanzi, const char* pinyin, int pauseAfterMs) {
    return say(Words{QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)}, pauseAfterMs);
}

// --- menus -------------------------------------------------------------------------------------------

QWidget* menuPage(kit::Activity& a, const QString& title, const kit::Speech& spoken,
                  const std::vector<MenuItem>& items, int columns, std::function<void()> back) {
    auto* page = new Canvas(nullptr, [title](QPainter& p, const QRectF& r) {
        p.setFont(st::font(34, true));
        p.setPen(st::kInk);
        p.drawText(QRectF(r.left(), 16, r.width(), 56), Qt::AlignCenter, title);
    });
    const int n = static_cast<int>(items.size());
    const int rows = (n + columns - 1) / columns;
    const int gap = 22;
    const int top = 88, bottom = kit::kStageSize.height() - 40;
    const int cellH = std::min(190, (bottom - top - (rows - 1) * gap) / rows);
    const int cellW = std::min(260, (kit::kStageSize.width() - 80 - (columns - 1) * gap) / columns);
    for (int i = 0; i < n; ++i) {
        const MenuItem& item = items[i];
        auto* button = new kit::PictureButton(item.picture, item.caption, page);
        if (item.paint) button->setPainter(item.paint);
        button->setColor(i % 2 ? st::kSoft : QColor(0xFF, 0xFF, 0xFF));
        button->setSelected(item.selected);
        const int row = i / columns;
        const int inRow = std::min(columns, n - row * columns);
        const int left = (kit::kStageSize.width() - inRow * cellW - (inRow - 1) * gap) / 2;
        button->setGeometry(left + (i % columns) * (cellW + gap), top + row * (cellH + gap), cellW, cellH);
        QObject::connect(button, &kit::PictureButton::clicked, page, item.action);
    }
    a.setBackAction(std::move(back));
    a.instruct(spoken);
    return page;
}

QWidget* levelPage(kit::Activity& a, const std::vector<LevelName>& levels, std::function<void(int)> open,
                   std::function<void()> back, const kit::Progress* record) {
    std::vector<MenuItem> items;
    const int reached = (record ? *record : a.progress()).level();
    const int current = std::clamp(reached, 1, static_cast<int>(levels.size()));
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        const int level = i + 1;
        const QString name = QString::fromUtf8(levels[i].name);
        MenuItem item;
        item.caption = name;
        item.selected = level == current;
        item.paint = [level](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(st::bright(level - 1));
            const qreal d = std::min(r.width(), r.height()) * 0.8;
            const QRectF disc(r.center().x() - d / 2, r.center().y() - d / 2, d, d);
            p.drawEllipse(disc);
            p.setPen(Qt::white);
            p.setFont(st::latinFont(static_cast<int>(d * 0.6), true));
            p.drawText(disc, Qt::AlignCenter, QString::number(level));
        };
        item.action = [open, level] { open(level); };
        items.push_back(item);
    }
    const int columns = levels.size() > 6 ? 4 : 3;
    return menuPage(a, QString::fromUtf8("选一关"), {say("选一关吧。", "xuǎn yì guān ba")}, items, columns,
                    std::move(back));
}

// --- QuizPage ----------------------------------------------------------------------------------------

QuizPage::QuizPage(kit::Activity& a, int levelCount, std::function<void()> back, int questions)
    : m_activity(a),
      m_rng(std::random_device{}()),
      m_levelCount(levelCount),
      m_back(std::move(back)),
      m_round(questions) {
    a.setBackAction(m_back);
}

void QuizPage::setGame(int level, std::shared_ptr<kit::Progress> record) {
    m_playedLevel = level;
    m_record = std::move(record);
}

void QuizPage::seed(unsigned seed) {
    m_rng.seed(seed);
    m_ownMastery = std::make_unique<kit::Mastery>(QString::fromUtf8(m_activity.info().id), QString(), seed);
}

kit::Mastery& QuizPage::mastery() { return m_ownMastery ? *m_ownMastery : m_activity.mastery(); }

void QuizPage::hint(const Words& words) { kit::voice().say(say(words), this); }

void QuizPage::setShown(QWidget* w, bool shown) {
    if (!w) return;
    const QWidget* focus = QApplication::focusWidget();
    if (!shown && focus && (focus == w || w->isAncestorOf(focus))) setFocus(Qt::OtherFocusReason);
    w->setVisible(shown);
}

void QuizPage::setItem(const QString& key) {
    m_item = key;
    m_itemRecorded = false;
}

QStringList QuizPage::knownItems() const {
    QStringList keys;
    for (const kit::ItemStats& s : kit::Record::shared().itemStats(QString::fromUtf8(m_activity.info().id)))
        keys << s.item;
    return keys;
}

void QuizPage::start() {
    // The round is recorded under its game (or the activity as a whole, for a quiz of no game).
    m_activity.setGame(m_record ? m_record->game() : QString());
    // A level picked from the level page is the one played, whatever the game has reached.
    if (m_playedLevel > 0) m_activity.playLevel(m_playedLevel);
    m_missed = false;
    ask();
    emit asked();
}

bool QuizPage::answered(bool right, QWidget* item) {
    if (m_waiting || m_round.done()) return false;
    m_round.answer(right);
    // Only the first answer to a question tells what the child knows.
    if (!m_item.isEmpty() && !m_itemRecorded) {
        m_itemRecorded = true;
        mastery().record(m_item, right);
    }
    update();
    if (!right) {
        m_missed = true;
        // A fresh box for the next try.
        if (m_pad) m_pad->clear();
        m_activity.encourage(item);
        return false;
    }
    m_waiting = true;
    m_activity.celebrate(item);
    confirm();
    update();
    for (QWidget* child : findChildren<QWidget*>()) child->update();
    QTimer::singleShot(m_pauseMs, this, [this] {
        m_waiting = false;
        if (!m_round.done()) {
            m_missed = false;
            if (m_pad) m_pad->clear();
            ask();
            emit asked();
            return;
        }
        const RoundResult result =
            finishRound(m_round, m_record ? *m_record : m_activity.progress(), m_levelCount, m_playedLevel);
        if (m_record) {
            // The activity's header and record: all stars of all its games, the highest level of any.
            m_activity.addStars(result.stars);
            if (m_record->level() > m_activity.progress().level()) m_activity.setLevel(m_record->level());
        }
        m_activity.refreshHeader();
        emit roundOver(result);
        m_activity.roundFinished(result.stars, this, m_back);
    });
    return true;
}

kit::NumberPad* QuizPage::addPad(int maxDigits) {
    m_answerBox = new QLabel(this);
    m_answerBox->setGeometry(648, 24, 228, 92);
    m_answerBox->setAlignment(Qt::AlignCenter);
    m_answerBox->setFont(st::latinFont(60, true));
    m_answerBox->setStyleSheet(
        QStringLiteral("QLabel { background: white; color: #3A2E28; border: 4px solid "
                       "#FF8A3D; border-radius: 18px; }"));
    m_answerBox->setText(QStringLiteral("?"));
    m_pad = new kit::NumberPad(this);
    m_pad->setMaxDigits(maxDigits);
    m_pad->setGeometry(648, 130, 228, 400);
    connect(m_pad, &kit::NumberPad::changed, this, [this](const QString& text) {
        m_answerBox->setText(text.isEmpty() ? QStringLiteral("?") : text);
    });
    connect(m_pad, &kit::NumberPad::entered, this, [this](int value) {
        if (m_pad->text().isEmpty() || m_waiting) return;
        padEntered(value);
    });
    return m_pad;
}

void QuizPage::paintEvent(QPaintEvent*) {
    // The round's questions as dots along the bottom: filled for each one finished.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = m_round.questions();
    const qreal d = 16, gap = 10;
    const qreal left = 40;
    const qreal y = kit::kStageSize.height() - 34;
    for (int i = 0; i < n; ++i) {
        kit::art::drawDot(p, QPointF(left + i * (d + gap) + d / 2, y + d / 2), d / 2,
                          i < m_round.asked() ? st::kAccent : QColor(Qt::white), st::kAccent, 2);
    }
}

}  // namespace sxxxs
