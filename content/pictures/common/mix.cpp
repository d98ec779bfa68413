// SPDX-License-Identifier: GPL-3.0-or-later
// "调一调": two paints poured into a bowl and stirred show the colour they make.
#include <QJsonArray>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <cmath>

#include <kit/sound.h>
#include <kit/style.h>
#include <kit/voice.h>

#include "art.h"
#include "pages.h"

namespace ktrws {
namespace {

class MixPage : public QWidget {
public:
    MixPage(kit::Activity& activity, const DeckPtr& deck) : m_activity(activity), m_deck(deck) {
        for (const Mix& m : deck->mixes) {
            for (int c : {m.a, m.b})
                if (std::find(m_pots.begin(), m_pots.end(), c) == m_pots.end()) m_pots.push_back(c);
        }
        const int n = static_cast<int>(m_pots.size());
        const int size = 140, gap = 16;
        int x = (kit::kStageSize.width() - n * size - (n - 1) * gap) / 2;
        for (int i = 0; i < n; ++i) {
            const int card = m_pots[i];
            auto* pot = new kit::PictureButton(QString(), QString(), this);
            pot->setColor(Qt::white);
            // Each pot carries its colour's name with pinyin, so the child reads what it pours.
            pot->setPainter([deck, card](QPainter& p, const QRectF& r) {
                // The kit hands a square in the middle of a taller face: use the face's full height.
                const Card& c = deck->cards[card];
                const QRectF area(r.left(), r.center().y() - 78, r.width(), 156);
                const qreal side = area.height() - 58;
                drawPaintPot(p, QRectF(area.center().x() - side / 2, area.top(), side, side), c.colour);
                p.setPen(kit::style::kInk);
                kit::style::drawRubyIn(p, QRectF(area.left(), area.bottom() - 54, area.width(), 54), c.hanzi,
                                       c.pinyin.split(QLatin1Char(' ')), 30);
            });
            pot->setAccessibleName(deck->cards[card].hanzi);
            pot->setGeometry(x, 356, size, 190);
            x += size + gap;
            connect(pot, &kit::PictureButton::clicked, this, [this, card, pot] { picked(card, pot); });
        }
        m_stir = new QVariantAnimation(this);
        m_stir->setStartValue(0.0);
        m_stir->setEndValue(1.0);
        m_stir->setDuration(1300);
        connect(m_stir, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_t = v.toReal();
            update();
        });
        connect(m_stir, &QVariantAnimation::finished, this, [this] {
            const Card& a = m_deck->cards[m_first];
            const Card& b = m_deck->cards[m_second];
            const Card& r = m_deck->cards[m_result];
            // Each colour made for the first time earns a star; making it again is still praised.
            QJsonArray made = m_activity.progress().extra().value(QStringLiteral("mixed")).toArray();
            if (!made.contains(r.hanzi)) {
                made.append(r.hanzi);
                m_activity.progress().extra()[QStringLiteral("mixed")] = made;
                m_activity.addStars(1);
            }
            m_activity.celebrate(this);
            kit::voice().say(kit::zh(a.hanzi + QStringLiteral("加") + b.hanzi + QStringLiteral("，变成了") +
                                         r.hanzi + QStringLiteral("！"),
                                     a.pinyin + QStringLiteral(" jiā ") + b.pinyin +
                                         QStringLiteral(" biàn chéng le ") + r.pinyin));
            m_mixed = true;
            update();
        });
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF bowl(250, 16, 400, 270);
        const QRectF inside(bowl.left() + 30, bowl.top() + 30, bowl.width() - 60, 90);
        // The bowl: a white rim seen from a little above, a rounded body.
        QPainterPath body;
        body.moveTo(bowl.left(), bowl.top() + 75);
        body.cubicTo(bowl.left() + 10, bowl.bottom() + 10, bowl.right() - 10, bowl.bottom() + 10,
                     bowl.right(), bowl.top() + 75);
        body.closeSubpath();
        p.setPen(QPen(QColor(0xB0, 0xA8, 0x98), 4));
        p.setBrush(QColor(0xFA, 0xFA, 0xFA));
        p.drawPath(body);
        p.setBrush(QColor(0xEE, 0xEA, 0xE2));
        p.drawEllipse(QRectF(bowl.left(), bowl.top() + 20, bowl.width(), 110));
        if (m_first >= 0 || m_result >= 0) {
            QPainterPath paint;
            paint.addEllipse(inside);
            p.save();
            p.setClipPath(paint);
            p.setPen(Qt::NoPen);
            if (m_second < 0) {
                p.fillPath(paint, m_deck->cards[m_first].colour);
            } else {
                // Two paints swirled together, turning into the colour they make.
                const QColor a = m_deck->cards[m_first].colour, b = m_deck->cards[m_second].colour;
                const QColor r = m_deck->cards[m_result].colour;
                const qreal t = m_t;
                p.fillPath(paint, blend(a, r, t));
                const QPointF c = inside.center();
                for (int arm = 0; arm < 3; ++arm) {
                    QPainterPath swirl;
                    for (int k = 0; k <= 40; ++k) {
                        const qreal s = k / 40.0;
                        const qreal angle = arm * 2 * M_PI / 3 + s * 3 * M_PI + t * 6 * M_PI;
                        const QPointF point(c.x() + std::cos(angle) * s * inside.width() / 2,
                                            c.y() + std::sin(angle) * s * inside.height() / 2);
                        if (k == 0)
                            swirl.moveTo(point);
                        else
                            swirl.lineTo(point);
                    }
                    p.setPen(QPen(blend(b, r, t), 22 * (1 - t) + 1, Qt::SolidLine, Qt::RoundCap));
                    p.setBrush(Qt::NoBrush);
                    p.drawPath(swirl);
                }
            }
            p.restore();
        }
        // Once stirred, the mix is written out under the bowl: 红色 + 黄色 = 橙色, with its pinyin.
        if (m_mixed) {
            const Card &a = m_deck->cards[m_first], &b = m_deck->cards[m_second],
                       &r = m_deck->cards[m_result];
            const QStringList syllables = a.pinyin.split(QLatin1Char(' ')) + QStringList{QString()} +
                                          b.pinyin.split(QLatin1Char(' ')) + QStringList{QString()} +
                                          r.pinyin.split(QLatin1Char(' '));
            p.setPen(kit::style::kInk);
            kit::style::drawRubyIn(p, QRectF(150, 292, 600, 56),
                                   a.hanzi + QStringLiteral("＋") + b.hanzi + QStringLiteral("＝") + r.hanzi,
                                   syllables, 30);
        }
        // The two paints beside the bowl, each with an arrow into it: "this and this went in".
        if (m_second >= 0) {
            const QColor paints[2] = {m_deck->cards[m_first].colour, m_deck->cards[m_second].colour};
            for (int side = 0; side < 2; ++side) {
                const qreal x = side == 0 ? 70 : width() - 170;
                drawPaint(p, QRectF(x, 30, 100, 100), paints[side]);
                const Card& named = m_deck->cards[side == 0 ? m_first : m_second];
                p.setPen(kit::style::kInk);
                kit::style::drawRubyIn(p, QRectF(x - 20, 128, 140, 46), named.hanzi,
                                       named.pinyin.split(QLatin1Char(' ')), 24);
                const qreal from = side == 0 ? x + 60 : x + 40,
                            to = side == 0 ? bowl.left() + 30 : bowl.right() - 30;
                QPainterPath arrow;
                arrow.moveTo(from, 180);
                arrow.quadTo((from + to) / 2, 240, to, 190);
                p.setPen(QPen(kit::style::kInk, 5, Qt::SolidLine, Qt::RoundCap));
                p.setBrush(Qt::NoBrush);
                p.drawPath(arrow);
                const qreal dir = side == 0 ? 1 : -1;
                QPainterPath head;
                head.moveTo(to + dir * 6, 186);
                head.lineTo(to - dir * 12, 178);
                head.lineTo(to - dir * 4, 200);
                head.closeSubpath();
                p.setBrush(kit::style::kInk);
                p.drawPath(head);
            }
        }
    }

private:
    static QColor blend(const QColor& a, const QColor& b, qreal t) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                                a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t);
    }

    void picked(int card, kit::PictureButton* pot) {
        if (m_stir->state() == QAbstractAnimation::Running) return;
        const Card& c = m_deck->cards[card];
        if (m_first < 0 || m_mixed) {
            m_mixed = false;
            m_first = card;
            m_second = -1;
            m_result = -1;
            kit::playCue(kit::Cue::Pop);
            kit::voice().say(kit::zh(c.hanzi, c.pinyin));
            update();
            return;
        }
        if (card == m_first) return;
        const int result = mixResult(*m_deck, m_first, card);
        if (result < 0) {
            m_activity.encourage(pot);
            kit::voice().say(
                kit::zh(QStringLiteral("换一个颜色试试。"), QStringLiteral("huàn yí gè yán sè shì shi.")));
            return;
        }
        m_second = card;
        m_result = result;
        kit::playCue(kit::Cue::Whoosh);
        m_stir->start();
    }

    kit::Activity& m_activity;
    DeckPtr m_deck;
    std::vector<int> m_pots;
    QVariantAnimation* m_stir;
    int m_first = -1, m_second = -1, m_result = -1;
    bool m_mixed = false;  // the bowl shows a finished mix; the next pot starts a new one
    qreal m_t = 0;
};

}  // namespace

void showMix(kit::Activity& activity, const DeckPtr& deck) {
    activity.setPage(new MixPage(activity, deck));
    activity.setBackAction([&activity, deck] { showMenu(activity, deck); });
    activity.instruct({kit::zh(QStringLiteral("选两种颜色，倒进碗里调一调。"),
                               QStringLiteral("xuǎn liǎng zhǒng yán sè, dào jìn wǎn lǐ tiáo yi tiáo."))});
}

}  // namespace ktrws
