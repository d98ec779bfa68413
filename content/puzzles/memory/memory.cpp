// SPDX-License-Identifier: GPL-3.0-or-later
// 益智游戏: memory. Cards lie face down in pairs; the child turns two, a match stays up, and every
// picture is named aloud as it turns. 4 pairs at level 1, up to 12.
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "memory.h"

namespace zlkfs {
namespace {

int pairsFor(int level) { return std::min(12, 2 + 2 * level); }

class MemoryPage : public ChoicePage {
public:
    MemoryPage(kit::Activity& a, std::vector<Named> pictures)
        : ChoicePage(&a), m_a(a), m_all(std::move(pictures)) {
        setAccessibleName(QStringLiteral("翻卡片"));
        m_timer.setInterval(16);  // the flip animation
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        deal();
    }

private:
    kit::Activity& m_a;
    std::vector<Named> m_all, m_deck;
    std::mt19937 m_rng{std::random_device{}()};
    std::unique_ptr<memory::Game> m_game;
    std::vector<double> m_shown;  // 0 face down … 1 face up, animated towards the game's state
    QTimer m_timer;
    bool m_over = false;
    QPixmap m_still;  // the table as it stands while nothing turns

    void deal() {
        const int pairs = pairsFor(m_a.progress().level());
        m_deck.clear();
        for (int i : pickPictures(m_a.mastery(), m_all, pairs))
            m_deck.push_back(m_all[static_cast<size_t>(i)]);
        m_game = std::make_unique<memory::Game>(static_cast<int>(m_deck.size()), m_rng);
        m_shown.assign(static_cast<size_t>(m_game->size()), 0.0);
        m_over = false;
        keys().reset();
        m_still = QPixmap();
        m_a.instruct(say({{"翻开两张卡片，", "fān kāi liǎng zhāng kǎ piàn"},
                          {"找出一样的图画。", "zhǎo chū yí yàng de tú huà"}}));
        update();
    }

    int columns() const {
        return m_game->size() <= 8 ? 4 : m_game->size() <= 16 ? 4 : m_game->size() <= 20 ? 5 : 6;
    }

    QRectF cardRect(int i) const {
        const int cols = columns(), rows = (m_game->size() + cols - 1) / cols;
        const double gap = 14;
        const double side =
            std::min((width() - 80 - gap * (cols - 1)) / cols, (height() - 60 - gap * (rows - 1)) / rows);
        const double left = (width() - cols * side - (cols - 1) * gap) / 2,
                     top = (height() - 20 - rows * side - (rows - 1) * gap) / 2;
        return QRectF(left + (i % cols) * (side + gap), top + (i / cols) * (side + gap), side, side);
    }

    void step() {
        bool moving = false;
        for (int i = 0; i < m_game->size(); ++i) {
            const double target = m_game->faceUp(i) ? 1.0 : 0.0;
            double& s = m_shown[static_cast<size_t>(i)];
            if (s != target) {
                s = target > s ? std::min(target, s + 0.08) : std::max(target, s - 0.08);
                moving = true;
            }
        }
        if (!moving) m_timer.stop();
        m_still = QPixmap();
        update();
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (m_over) return;
        for (int i = 0; i < m_game->size(); ++i)
            if (cardRect(i).contains(e->position())) {
                turnCard(i);
                return;
            }
    }

    // The keys reach every card (one already up simply does not turn), so the ring never jumps.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < m_game->size(); ++i) out.push_back(cardRect(i));
        return out;
    }
    void takeChoice(int i) override {
        if (!m_over) turnCard(i);
    }
    QString choiceName(int i) const override { return QStringLiteral("第%1张卡片").arg(i + 1); }

    void turnCard(int i) {
        const memory::Turn turn = m_game->turn(i);
        if (turn == memory::Turn::Ignored) return;
        const Named& n = m_deck[static_cast<size_t>(m_game->kind(i))];
        kit::voice().say(kit::zh(n.hanzi, n.pinyin));
        m_timer.start();
        if (turn == memory::Turn::First) kit::playCue(kit::Cue::Whoosh);
        if (turn == memory::Turn::Match) {
            kit::playCue(kit::Cue::Success);
            if (m_game->finished()) finish();
        }
        if (turn == memory::Turn::NoMatch) {
            // Both stay up long enough to be remembered, then turn back quietly.
            QTimer::singleShot(1300, this, [this] {
                m_game->turnBack();
                m_timer.start();
            });
        }
    }

    void finish() {
        m_over = true;
        // Each pair is an item of the child's record: found without forgetting, or not.
        for (size_t k = 0; k < m_deck.size(); ++k)
            m_a.mastery().record(m_deck[k].picture, !m_game->missed(static_cast<int>(k)));
        const int stars = m_game->stars();
        m_a.addStars(stars);
        if (stars >= 2) m_a.setLevel(m_a.progress().level() + 1);
        QTimer::singleShot(700, this, [this, stars] {
            m_a.celebrate(this);
            m_a.roundFinished(stars, this, [this] { deal(); });
        });
    }

    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (m_timer.isActive()) {
            drawCards(p);
            paintKeyRing(p, 16);
            return;
        }
        if (m_still.isNull() || m_still.deviceIndependentSize() != QSizeF(size())) {
            const qreal dpr = devicePixelRatioF();
            m_still = QPixmap((QSizeF(size()) * dpr).toSize());
            m_still.setDevicePixelRatio(dpr);
            QPainter q(&m_still);
            drawCards(q);
        }
        p.drawPixmap(0, 0, m_still);
        paintKeyRing(p, 16);
    }

    void drawCards(QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        drawTable(p, rect());
        for (int i = 0; i < m_game->size(); ++i) {
            const QRectF r = cardRect(i);
            const double s = m_shown[static_cast<size_t>(i)];
            // The flip: the card narrows to an edge and widens again showing its other face.
            const double squeeze = std::abs(std::cos(s * M_PI));
            const QRectF face(r.center().x() - r.width() * squeeze / 2, r.top(), r.width() * squeeze,
                              r.height());
            if (face.width() < 1) continue;
            const bool front = s >= 0.5;
            if (!front) {
                kit::style::drawPanel(p, face, QColor(0x5B, 0x8D, 0xEF), 16);
                p.setPen(QPen(QColor(255, 255, 255, 150), 3));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(face.adjusted(8, 8, -8, -8), 10, 10);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(255, 255, 255, 190));
                const double d = face.width() * 0.18;
                p.drawEllipse(face.center(), d, d);
                continue;
            }
            const bool matched = m_game->matched(i);
            kit::style::drawPanel(p, face, matched ? QColor(0xE8, 0xF5, 0xE9) : QColor(255, 255, 255), 16);
            const int side = static_cast<int>(r.width() * 0.72);
            const QPixmap pic = kit::picture(m_deck[static_cast<size_t>(m_game->kind(i))].picture, side);
            p.save();
            p.translate(face.center());
            p.scale(squeeze, 1);
            p.drawPixmap(QPointF(-side / 2.0, -side / 2.0), pic);
            p.restore();
        }
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_yzyx) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        auto pictures = zlkfs::loadPictures(a);
        if (!pictures) return;
        a.setPage(new zlkfs::MemoryPage(a, std::move(*pictures)));
    });
}
