// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/feedback.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include <kit/art.h>
#include "kit/sound.h"
#include "kit/style.h"
#include "kit/widgets.h"

namespace kit::feedback {
namespace {

struct Particle {
    qreal angle, speed, size, spin;
    QColor colour;
};

class StarBurst : public QWidget {
public:
    StarBurst(QWidget* window, const QPointF& centre) : QWidget(window), m_centre(centre) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(window->rect());
        std::mt19937 rng(std::random_device{}());
        std::uniform_real_distribution<qreal> unit(0, 1);
        for (int i = 0; i < 16; ++i) {
            m_particles.push_back({(i + unit(rng) * 0.6) * 2 * M_PI / 16, 180 + unit(rng) * 160,
                                   12 + unit(rng) * 14, (unit(rng) - 0.5) * 4, style::bright(i)});
        }
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0);
        animation->setDuration(900);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        connect(animation, &QVariantAnimation::finished, this, &QObject::deleteLater);
        raise();
        show();
        animation->start();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Out fast, then slowing, falling a little, fading in the last third.
        const qreal travel = 1 - (1 - m_t) * (1 - m_t);
        const qreal fade = m_t < 0.65 ? 1.0 : std::max<qreal>(0, 1 - (m_t - 0.65) / 0.35);
        p.setOpacity(fade);
        for (const Particle& s : m_particles) {
            const QPointF at = m_centre + QPointF(std::cos(s.angle), std::sin(s.angle)) * s.speed * travel +
                               QPointF(0, 90 * m_t * m_t);
            p.save();
            p.translate(at);
            p.rotate(s.spin * 90 * m_t);
            const QPainterPath path = art::star({0, 0}, s.size * (0.6 + 0.4 * std::sin(m_t * M_PI)));
            p.setPen(QPen(s.colour.darker(130), 1.5));
            p.setBrush(s.colour.lighter(115));
            p.drawPath(path);
            p.restore();
        }
        // A golden star in the middle that pops and shrinks away.
        const qreal pop = m_t < 0.3 ? m_t / 0.3 : std::max<qreal>(0, 1 - (m_t - 0.3) / 0.7);
        if (pop > 0) art::drawStar(p, m_centre, 34 + 30 * pop);
    }

private:
    QPointF m_centre;
    std::vector<Particle> m_particles;
    qreal m_t = 0;
};

class RoundBoard : public QWidget {
public:
    RoundBoard(QWidget* stage, int stars, std::function<void()> touched)
        : QWidget(stage), m_stars(std::clamp(stars, 0, 3)), m_touched(std::move(touched)) {
        setGeometry(stage->rect());
        auto* again = new PictureButton(QString(), QStringLiteral("再玩一次"), this);
        again->setColor(style::kGood.lighter(150));
        again->setPainter([](QPainter& p, const QRectF& r) { art::drawAgain(p, r, style::kInk); });
        again->setGeometry(width() / 2 - 100, height() - 190, 200, 150);
        connect(again, &PictureButton::clicked, this, [this] { finish(); });
        auto* animation = new QVariantAnimation(this);
        animation->setStartValue(0.0);
        animation->setEndValue(1.0 + m_stars);
        animation->setDuration(400 + 350 * m_stars);
        connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            const int before = static_cast<int>(m_t);
            m_t = v.toReal();
            if (static_cast<int>(m_t) > before && static_cast<int>(m_t) <= m_stars) playCue(Cue::Star);
            update();
        });
        animation->start();
        // Left alone, the board moves on by itself after a while.
        QTimer::singleShot(9000, this, [this] { finish(); });
        raise();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor(0xFF, 0xF8, 0xE7, 225));
        const QRectF panel(width() / 2.0 - 300, 40, 600, 300);
        style::drawPanel(p, panel, QColor(0xFF, 0xFF, 0xFF), 36);
        for (int i = 0; i < 3; ++i) {
            const QPointF c(panel.center().x() + (i - 1) * 170, panel.center().y() + (i == 1 ? -14 : 10));
            const qreal appear = std::clamp(m_t - 1 - i + 1, 0.0, 1.0);
            const bool lit = i < m_stars && appear > 0;
            // Each earned star grows in with a small overshoot.
            const qreal scale =
                lit ? (appear < 0.7 ? appear / 0.7 * 1.2 : 1.2 - 0.2 * (appear - 0.7) / 0.3) : 1.0;
            art::drawStar(p, c, 70 * scale, lit);
        }
    }
    void mousePressEvent(QMouseEvent*) override { finish(); }

private:
    void finish() {
        if (m_done) return;
        m_done = true;
        auto touched = std::move(m_touched);
        hide();
        deleteLater();
        if (touched) touched();
    }
    int m_stars;
    std::function<void()> m_touched;
    qreal m_t = 0;
    bool m_done = false;
};

class FailPage : public QWidget {
public:
    FailPage(const QString& message, std::function<void()> back) : m_message(message) {
        auto* button = new PictureButton(QString(), QStringLiteral("返回"), this);
        button->setColor(style::kSoft);
        button->setPainter([](QPainter& p, const QRectF& r) { art::drawArrow(p, r, style::kInk, true); });
        button->setGeometry(350, 380, 200, 150);
        connect(button, &PictureButton::clicked, this, std::move(back));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF panel(110, 40, 680, 300);
        style::drawPanel(p, panel, QColor(0xFF, 0xFF, 0xFF), 36);
        // A small sleepy cloud: something went missing, nobody did anything wrong.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xB3, 0xE5, 0xFC));
        const QPointF c(panel.center().x(), panel.top() + 95);
        p.drawEllipse(c + QPointF(-50, 0), 42, 36);
        p.drawEllipse(c + QPointF(0, -20), 50, 46);
        p.drawEllipse(c + QPointF(50, 0), 42, 36);
        p.drawRoundedRect(QRectF(c.x() - 90, c.y() - 4, 180, 40), 20, 20);
        p.setPen(QPen(style::kInk, 4, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 34, c.y() - 6, 22, 14), 200 * 16, 140 * 16);
        p.drawArc(QRectF(c.x() + 12, c.y() - 6, 22, 14), 200 * 16, 140 * 16);
        p.setFont(style::font(34, true));
        p.setPen(style::kInk);
        p.drawText(QRectF(panel.left() + 20, panel.top() + 170, panel.width() - 40, 110),
                   Qt::AlignCenter | Qt::TextWordWrap, m_message);
    }

private:
    QString m_message;
};

}  // namespace

void starBurst(QWidget* window, const QPointF& centre) { new StarBurst(window, centre); }

namespace {

struct Words {
    const char* hanzi;
    const char* pinyin;
};
const std::array<Words, 6> kPraise{{{"真棒！", "zhēn bàng"},
                                    {"太好了！", "tài hǎo le"},
                                    {"你真厉害！", "nǐ zhēn lì hai"},
                                    {"答对了！", "dá duì le"},
                                    {"好极了！", "hǎo jí le"},
                                    {"真聪明！", "zhēn cōng ming"}}};

}  // namespace

bool isPraise(const QString& hanzi) {
    return std::any_of(kPraise.begin(), kPraise.end(),
                       [&](const Words& w) { return hanzi == QString::fromUtf8(w.hanzi); });
}

Utterance praise() {
    static std::mt19937 rng(std::random_device{}());
    static int last = -1;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kPraise.size()) - 1);
    int i = pick(rng);
    while (i == last) i = pick(rng);
    last = i;
    return zh(QString::fromUtf8(kPraise[i].hanzi), QString::fromUtf8(kPraise[i].pinyin));
}

Utterance hint() {
    struct Hint {
        const char* hanzi;
        const char* pinyin;
    };
    static const std::array<Hint, 5> kHints{{{"再想一想。", "zài xiǎng yi xiǎng."},
                                             {"看仔细哦。", "kàn zǐ xì o."},
                                             {"没关系，再找一找。", "méi guān xi, zài zhǎo yi zhǎo."},
                                             {"慢慢来，不着急。", "màn màn lái, bù zháo jí."},
                                             {"再试一次吧。", "zài shì yí cì ba."}}};
    static std::mt19937 rng(std::random_device{}());
    static int last = -1;
    std::uniform_int_distribution<int> pick(0, static_cast<int>(kHints.size()) - 1);
    int i = pick(rng);
    while (i == last) i = pick(rng);
    last = i;
    return zh(QString::fromUtf8(kHints[i].hanzi), QString::fromUtf8(kHints[i].pinyin));
}

QWidget* showRoundBoard(QWidget* stage, int stars, std::function<void()> touched) {
    return new RoundBoard(stage, stars, std::move(touched));
}

QWidget* failPage(const QString& message, std::function<void()> back) {
    return new FailPage(message, std::move(back));
}

}  // namespace kit::feedback
