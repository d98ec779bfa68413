// SPDX-License-Identifier: GPL-3.0-or-later
// 打地鼠: moles pop from their holes; a touch with the hammer sends them down again. The pace grows
// with the level; level 1 shows one slow mole at a time. No mole ever takes anything away.
#include <QCursor>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainterPath>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "activity_info.h"
#include "common.h"
#include "keys.h"
#include "moles.h"

namespace zlkfs {
namespace {

// Our mole: a round brown head with a pink nose, big eyes and two teeth.
void drawMole(QPainter& p, const QRectF& r, bool dazed) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8D, 0x5B, 0x3F));
    p.drawRoundedRect(r, r.width() * 0.48, r.width() * 0.48);
    p.setBrush(QColor(0xC8, 0x9A, 0x72));
    p.drawEllipse(
        QRectF(r.left() + r.width() * 0.2, r.top() + r.width() * 0.42, r.width() * 0.6, r.width() * 0.5));
    const double eye = r.width() * 0.09;
    const QPointF le(r.left() + r.width() * 0.33, r.top() + r.width() * 0.32),
        re(r.left() + r.width() * 0.67, r.top() + r.width() * 0.32);
    if (dazed) {
        p.setPen(QPen(QColor(0x3A, 0x2E, 0x28), r.width() * 0.035, Qt::SolidLine, Qt::RoundCap));
        for (QPointF c : {le, re}) {
            p.drawLine(c + QPointF(-eye, -eye), c + QPointF(eye, eye));
            p.drawLine(c + QPointF(-eye, eye), c + QPointF(eye, -eye));
        }
        p.setPen(Qt::NoPen);
    } else {
        p.setBrush(Qt::white);
        p.drawEllipse(le, eye * 1.2, eye * 1.3);
        p.drawEllipse(re, eye * 1.2, eye * 1.3);
        p.setBrush(QColor(0x2B, 0x1D, 0x16));
        p.drawEllipse(le + QPointF(0, eye * 0.2), eye * 0.7, eye * 0.8);
        p.drawEllipse(re + QPointF(0, eye * 0.2), eye * 0.7, eye * 0.8);
    }
    p.setBrush(QColor(0xF4, 0x8F, 0xB1));
    p.drawEllipse(QPointF(r.center().x(), r.top() + r.width() * 0.52), r.width() * 0.1, r.width() * 0.075);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(r.center().x() - r.width() * 0.07, r.top() + r.width() * 0.64, r.width() * 0.065,
                      r.width() * 0.09));
    p.drawRect(QRectF(r.center().x() + r.width() * 0.005, r.top() + r.width() * 0.64, r.width() * 0.065,
                      r.width() * 0.09));
    p.restore();
}

QCursor hammerCursor() {
    const qreal dpr = qGuiApp->devicePixelRatio();
    QPixmap pix(QSize(64, 64) * dpr);
    pix.setDevicePixelRatio(dpr);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(32, 32);
    p.rotate(-35);
    p.setPen(QPen(QColor(0x5D, 0x40, 0x37), 2));
    p.setBrush(QColor(0xA1, 0x88, 0x7F));
    p.drawRoundedRect(QRectF(-4, -6, 8, 36), 3, 3);
    p.setBrush(QColor(0xEF, 0x53, 0x50));
    p.drawRoundedRect(QRectF(-20, -22, 40, 20), 6, 6);
    p.end();
    return QCursor(pix, 20, 18);
}

constexpr int kFrameMs = 16;

class MolesPage : public ChoicePage {
public:
    explicit MolesPage(kit::Activity& a) : ChoicePage(&a), m_a(a) {
        setAccessibleName(QStringLiteral("打地鼠"));
        setCursor(hammerCursor());
        // One frame at a time, each asking for the next (see scheduleFrame()); precise, so that a mole
        // due to move after a still spell starts on time rather than up to 5 % late, with a jump.
        m_frame.setSingleShot(true);
        m_frame.setTimerType(Qt::PreciseTimer);
        connect(&m_frame, &QTimer::timeout, this, [this] { tick(); });
        start();
    }

private:
    kit::Activity& m_a;
    std::unique_ptr<moles::Field> m_field;
    QTimer m_frame;
    QElapsedTimer m_clock;
    int m_waitMs = 0;  // a short calm moment before the first mole
    bool m_finished = false;
    bool m_idle = false;                           // a round ended untouched
    std::vector<std::pair<QPointF, int>> m_bonks;  // little stars where a mole was hit, with their age
    // What does not move (the meadow, the holes, the empty bar and its pictures), drawn once at the
    // window's pixel size; a frame then repaints only the holes whose mole moved, the bar when its
    // end moves by a pixel, the score and the stars. Whole-page frames kept one core's worth of
    // threads busy converting pixels sixty times a second for a few moving moles.
    QPixmap m_still;
    std::vector<std::pair<double, bool>> m_shownMoles;  // per hole: the height and daze last asked for
    int m_shownBar = -1;                                // the bar's end last asked for, in device pixels
    int m_shownHits = -1;

    void start() {
        m_field =
            std::make_unique<moles::Field>(moles::paceFor(m_a.progress().level()), std::random_device{}());
        m_finished = false;
        m_waitMs = 1800;
        m_a.instruct(say({{"小地鼠钻出来了，", "xiǎo dì shǔ zuān chū lai le"},
                          {"快用小锤子敲一敲！", "kuài yòng xiǎo chuí zi qiāo yi qiāo"}}));
        m_clock.start();
        m_frame.start(kFrameMs);
        m_shownMoles.assign(static_cast<size_t>(m_field->pace().holes), {0.0, false});
        update();
    }

    QRectF barRect() const { return QRectF(width() - 330, 30, 280, 22); }
    static QRect scoreRect() { return QRect(76, 12, 124, 52); }

    // Where the mole of hole i may show: above the front rim and inside the hole.
    QRect moleArea(int i) const {
        const QRectF hole = holeRect(i);
        const double mw = hole.width() * 0.62;
        const QRectF above(hole.left() - 10, hole.center().y() - mw * 1.4, hole.width() + 20, mw * 1.4);
        return above.united(hole).toAlignedRect().adjusted(-2, -2, 2, 2);
    }

    static QRect bonkArea(QPointF at) {
        // The stars grow to 70 pixels and rise 40 while they fade.
        return QRectF(at.x() - 38, at.y() - 38 - 40, 76, 76 + 40).toAlignedRect().adjusted(-2, -2, 2, 2);
    }

    int barEnd() const {
        const double left = 1.0 - std::min(1.0, m_field->elapsedMs() / double(m_field->pace().roundMs));
        return static_cast<int>(barRect().width() * left * devicePixelRatioF());
    }

    void paintStill() {
        const qreal dpr = devicePixelRatioF();
        m_still = QPixmap(size() * dpr);
        m_still.setDevicePixelRatio(dpr);
        QPainter p(&m_still);
        p.setRenderHint(QPainter::Antialiasing);
        // The meadow laid from above the page's top, for a wide strip of grass; its own clouds would
        // then sit under the header, cut in half, so the sky's clouds are placed where they show whole.
        drawBackdrop(p, QRectF(0, -120, width(), height() + 120), 0, false);
        for (const moles::Cloud& c : moles::clouds(QSizeF(size()), hillCrest()))
            drawCloud(p, c.centre, c.size);
        p.drawPixmap(QPointF(30, 18), kit::picture(QStringLiteral("star"), 40));
        const QRectF bar = barRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 200));
        p.drawRoundedRect(bar, 11, 11);
        p.drawPixmap(QPointF(bar.left() - 50, 20), kit::picture(QStringLiteral("alarm-clock"), 40));
        for (int i = 0; i < m_field->pace().holes; ++i) {
            const QRectF hole = holeRect(i);
            p.setBrush(QColor(0x6D, 0x4C, 0x41));
            p.drawEllipse(moles::holeRim(hole));
            p.setBrush(QColor(0x3E, 0x27, 0x23));
            p.drawEllipse(hole);
        }
    }

    void resizeEvent(QResizeEvent*) override { m_still = QPixmap(); }

    // The meadow's backdrop is drawn over (0, -120) .. (width, height); its hill starts at 62 % of that
    // on the left and crests at 56 % on the right (common.cpp).
    double hillCrest() const { return -120 + 0.56 * (height() + 120); }

    QRectF holeRect(int i) const {
        // The holes are dug below the hill's left edge, not in the sky.
        const double grassTop = -120 + 0.62 * (height() + 120);
        return moles::holeRects(QSizeF(size()), m_field->pace().holes, grassTop)[static_cast<size_t>(i)];
    }

    void tick() {
        const int ms = static_cast<int>(m_clock.restart());
        if (m_waitMs > 0) {
            m_waitMs -= ms;
        } else {
            m_field->advance(ms);
        }
        for (auto& b : m_bonks) {
            b.second += ms;
            update(bonkArea(b.first));  // a fading star is cleared by its last frame too
        }
        std::erase_if(m_bonks, [](const auto& b) { return b.second > 600; });
        for (int i = 0; i < m_field->pace().holes; ++i) {
            const auto shown = std::make_pair(
                m_field->height(i), m_field->holes()[static_cast<size_t>(i)].state == moles::State::Hit);
            auto& last = m_shownMoles[static_cast<size_t>(i)];
            if (shown == last) continue;
            last = shown;
            update(moleArea(i));
        }
        // What was last asked to be painted, not what a paint last drew: a paint of another region
        // between a touch and the next frame must not make the score look up to date.
        if (barEnd() != m_shownBar) {
            m_shownBar = barEnd();
            update(barRect().toAlignedRect().adjusted(-1, -1, 1, 1));
        }
        if (m_field->hits() != m_shownHits) {
            m_shownHits = m_field->hits();
            update(scoreRect());
        }
        if (m_field->over() && !m_finished) finish();
        scheduleFrame();
    }

    // Frames only while something moves: a mole, a star, the time bar by a device pixel. Between
    // them the timer sleeps until the next change is due, so a meadow where nothing moves costs no
    // wake-ups (sixty a second through a whole round before, for a bar that moves a few pixels a
    // second and a mole every few seconds).
    void scheduleFrame() {
        if (m_idle) return;
        int sleep = std::numeric_limits<int>::max();
        if (!m_bonks.empty()) sleep = 0;
        if (m_waitMs > 0) {
            sleep = std::min(sleep, m_waitMs);
        } else {
            sleep = std::min({sleep, m_field->quietMs(), msUntilTheBarMoves()});
        }
        if (sleep == std::numeric_limits<int>::max()) return;  // the round is over and all is still
        m_frame.start(std::max(kFrameMs, sleep));
    }

    // Until barEnd() drops to the next device pixel.
    int msUntilTheBarMoves() const {
        const int end = barEnd();
        if (end <= 0) return std::numeric_limits<int>::max();
        const double pixels = barRect().width() * devicePixelRatioF();
        const double at = m_field->pace().roundMs * (1.0 - end / pixels);  // elapsed time when below `end`
        return std::max(1, static_cast<int>(std::floor(at)) - m_field->elapsedMs() + 1);
    }

    void finish() {
        m_finished = true;
        if (m_field->hits() == 0) {
            // Nobody played: no stars, and the next round waits for a touch.
            m_frame.stop();
            m_idle = true;
            m_a.instruct(say({{"想玩的时候，", "xiǎng wán de shí hou"},
                              {"点一点草地就开始。", "diǎn yi diǎn cǎo dì jiù kāi shǐ"}}));
            return;
        }
        const int stars = m_field->stars();
        m_a.addStars(stars);
        // Faster moles only after two good rounds in a row: one lucky round does not speed them up.
        countRound(m_a, stars >= 2, 0);
        m_a.roundFinished(stars, this, [this] { start(); });
    }

    void mousePressEvent(QMouseEvent* e) override {
        if (m_idle) {
            m_idle = false;
            start();
            return;
        }
        if (m_finished || m_waitMs > 0) return;
        // A mole that is up is hit where it is seen. In three rows a mole stands in front of the
        // hole behind it, inside that hole's reach: a touch on its face went to the empty hole.
        // Lower rows are drawn last, in front, so they are asked first.
        for (int i = m_field->pace().holes - 1; i >= 0; --i) {
            if (m_field->height(i) <= 0 || !shownMole(i).contains(e->position())) continue;
            whack(i, e->position());
            return;
        }
        for (int i = 0; i < m_field->pace().holes; ++i) {
            if (!reach(i).contains(e->position())) continue;
            whack(i, e->position());
            return;
        }
    }

    // Where the mole of hole i is drawn at its present height, down to the hole's front rim.
    QRectF moleRect(int i) const {
        const QRectF hole = holeRect(i);
        const double mw = hole.width() * 0.62;
        return QRectF(hole.center().x() - mw / 2, hole.center().y() - mw * 1.05 * m_field->height(i), mw,
                      mw * 1.2);
    }
    QRectF shownMole(int i) const {
        const QRectF mole = moleRect(i);
        return mole.adjusted(0, 0, 0, std::min(0.0, holeRect(i).bottom() - mole.bottom()));
    }

    // Where a hole's mole can be hit: the hole and the mole standing up out of it.
    QRectF reach(int i) const {
        const QRectF hole = holeRect(i);
        return QRectF(hole.left(), hole.top() - hole.width() * 0.95, hole.width(), hole.width() * 1.2);
    }

    void whack(int i, QPointF at) {
        if (m_field->whack(i)) {
            kit::playCue(kit::Cue::Pop);
            m_bonks.push_back({at, 0});
            // The mole goes down and a star rises: frames again from the next one on.
            if (!m_frame.isActive() || m_frame.remainingTime() > kFrameMs) m_frame.start(kFrameMs);
        }
    }

    // The keys ring a hole (the mole's reach); Space or Enter swings the hammer there. Space also
    // starts the game, as a touch does.
    std::vector<QRectF> choices() const override {
        std::vector<QRectF> out;
        for (int i = 0; i < m_field->pace().holes; ++i) out.push_back(reach(i));
        return out;
    }
    void takeChoice(int i) override {
        if (!m_finished && m_waitMs <= 0) whack(i, reach(i).center());
    }
    QString choiceName(int i) const override { return QStringLiteral("第%1个洞").arg(i + 1); }
    void keyPressEvent(QKeyEvent* e) override {
        if (m_idle &&
            (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            m_idle = false;
            start();
            return;
        }
        ChoicePage::keyPressEvent(e);
    }

    void paintEvent(QPaintEvent*) override {
        if (m_still.isNull() || m_still.devicePixelRatio() != devicePixelRatioF()) paintStill();
        QPainter p(this);
        p.drawPixmap(0, 0, m_still);
        p.setRenderHint(QPainter::Antialiasing);
        // Score and time left.
        p.setFont(kit::style::font(30, true));
        p.setPen(kit::style::kInk);
        p.drawText(QRectF(78, 14, 120, 48), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::number(m_field->hits()));
        const QRectF bar = barRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xB7, 0x4D));
        p.drawRoundedRect(QRectF(bar.topLeft(), QSizeF(barEnd() / devicePixelRatioF(), bar.height())), 11,
                          11);

        for (int i = 0; i < m_field->pace().holes; ++i) {
            const QRectF hole = holeRect(i);
            if (m_field->height(i) <= 0) continue;
            const double mw = hole.width() * 0.62;
            const QRectF mole = moleRect(i);
            // The mole shows only above the hole's front rim.
            p.save();
            QPainterPath clip;
            clip.addRect(QRectF(hole.left() - 10, hole.center().y() - mw * 1.4, hole.width() + 20, mw * 1.4));
            clip.addEllipse(hole);
            clip.setFillRule(Qt::WindingFill);
            p.setClipPath(clip);
            drawMole(p, mole, m_field->holes()[static_cast<size_t>(i)].state == moles::State::Hit);
            p.restore();
        }
        for (const auto& [at, age] : m_bonks) {
            const double t = age / 600.0;
            const int side = static_cast<int>(40 + 30 * t);
            p.setOpacity(1.0 - t);
            p.drawPixmap(at - QPointF(side / 2.0, side / 2.0 + 40 * t),
                         kit::picture(QStringLiteral("sparkles"), side));
        }
        p.setOpacity(1.0);
        paintKeyRing(p, 40);
    }
};

}  // namespace
}  // namespace zlkfs

KALINDO_ENTRY(zlkfs_dds) {
    kit::runActivity(kInfo, [](kit::Activity& a) { a.setPage(new zlkfs::MolesPage(a)); });
}
