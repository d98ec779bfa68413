// SPDX-License-Identifier: GPL-3.0-or-later
// 认识数字: 0 to 10, then to 20 — each number as a numeral, in 汉字 and as that many things to touch,
// counted aloud; how each digit is written, traced with a finger; and a counting quiz.
#include <QPainterPath>
#include <QTimer>

#include "act.h"
#include "activity_info.h"
#include "digits.h"
#include "draw.h"
#include "games.h"
#include "levels.h"
#include "tracepage.h"

namespace sxxxs {
namespace {

namespace st = kit::style;

void showMenu(kit::Activity& a);

Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

// --- 数一数: count by touching ---------------------------------------------------------------------

class CountPage : public QWidget {
public:
    CountPage(kit::Activity& a, int first, int last) : m_a(a), m_first(first), m_last(last), m_n(first) {
        m_canvas = new Canvas(this, [this](QPainter& p, const QRectF&) { paint(p); });
        m_canvas->setGeometry(0, 0, kit::kStageSize.width(), kit::kStageSize.height());
        m_canvas->setOnPress([this](QPointF at) { press(at); });
        auto arrow = [this](bool forward) {
            auto* b = new kit::PictureButton(QString(), QString(), this);
            b->setPainter([forward](QPainter& p, const QRectF& r) {
                QPainterPath path;
                const qreal s = std::min(r.width(), r.height()) * 0.8;
                const QPointF c = r.center();
                const qreal dir = forward ? 1 : -1;
                path.moveTo(c + QPointF(dir * s / 2, 0));
                path.lineTo(c + QPointF(-dir * s / 3, -s / 2));
                path.lineTo(c + QPointF(-dir * s / 3, s / 2));
                path.closeSubpath();
                p.setPen(Qt::NoPen);
                p.setBrush(st::kAccent);
                p.drawPath(path);
            });
            b->setGeometry(forward ? 190 : 40, 470, 100, 80);
            connect(b, &kit::PictureButton::clicked, this,
                    [this, forward] { go(forward ? m_n + 1 : m_n - 1); });
            return b;
        };
        arrow(false);
        arrow(true);
        a.setBackAction([&a] { showMenu(a); });
        go(first);
    }

private:
    void go(int n) {
        if (n < m_first) n = m_last;
        if (n > m_last) n = m_first;
        m_n = n;
        m_touched.assign(static_cast<size_t>(n), false);
        m_count = 0;
        m_thing = &things()[static_cast<size_t>(n) % things().size()];
        m_canvas->update();
        const Words number_ = number(n);
        if (n == 0) {
            m_a.instruct({say(w("这是零。", "zhè shì líng")), say(w("一个也没有。", "yí gè yě méi yǒu"))});
        } else {
            m_a.instruct({say(w("这是", "zhè shì") + number_ + w("。", "")),
                          say(w("点一点，数一数。", "diǎn yi diǎn shǔ yi shǔ"))});
        }
    }

    void press(QPointF at) {
        for (size_t i = 0; i < m_rects.size(); ++i) {
            if (!m_rects[i].contains(at) || m_touched[i]) continue;
            m_touched[i] = true;
            ++m_count;
            m_order.resize(m_touched.size());
            m_order[i] = m_count;
            m_canvas->update();
            if (m_count < m_n) {
                kit::playCue(kit::Cue::Pop);
                kit::voice().say(say(number(m_count)));
            } else {
                // The last one: the number, then the whole group in words ("一共有七个苹果").
                m_a.celebrate();
                QTimer::singleShot(1300, this, [this, n = m_n] {
                    if (n != m_n) return;
                    const Thing& t = *m_thing;
                    kit::voice().say(
                        {say(number(n), 300),
                         say(w("一共有", "yí gòng yǒu") +
                             counted(n, QString::fromUtf8(t.measure), QString::fromUtf8(t.measurePinyin)) +
                             Words{QString::fromUtf8(t.name), QString::fromUtf8(t.namePinyin)})});
                });
            }
            return;
        }
    }

    void paint(QPainter& p) {
        // The number three ways: the numeral, the 汉字 with its pinyin, and the things.
        const QRectF card(24, 16, 290, 440);
        st::drawPanel(p, card, Qt::white, 24);
        drawFitted(p, QRectF(card.left(), card.top() + 10, card.width(), 230), QString::number(m_n), 200,
                   st::bright(m_n));
        const Words words = number(m_n);
        const int size = words.hanzi.size() > 1 ? 70 : 96;
        const qreal width = size * words.hanzi.size() * 1.05;
        p.setPen(st::kInk);
        st::drawRuby(p, QPointF(card.center().x() - width / 2, card.top() + 260), words.hanzi,
                     words.pinyin.split(' '), size);
        const QRectF area(340, 16, 536, 530);
        m_rects = drawThings(p, area, QString::fromUtf8(m_thing->picture), m_n, 5);
        m_order.resize(m_rects.size());
        for (size_t i = 0; i < m_rects.size(); ++i) {
            if (!m_touched[i]) continue;
            const QRectF r = m_rects[i];
            p.setPen(QPen(st::kGood, 4));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(-3, -3, 3, 3), 12, 12);
            const QRectF badge(r.right() - 34, r.top() - 6, 38, 38);
            p.setPen(Qt::NoPen);
            p.setBrush(st::kGood);
            p.drawEllipse(badge);
            drawFitted(p, badge, QString::number(m_order[i]), 24, Qt::white);
        }
        if (m_n > 0 && m_count == m_n) {
            drawFitted(p, QRectF(area.left(), area.bottom() - 40, area.width(), 40),
                       QString::fromUtf8("一共有") + QString::number(m_n) +
                           QString::fromUtf8(m_thing->measure) + QString::fromUtf8(m_thing->name),
                       30, st::kInk, false);
        }
    }

    kit::Activity& m_a;
    int m_first, m_last, m_n;
    int m_count = 0;
    const Thing* m_thing = nullptr;
    std::vector<bool> m_touched;
    std::vector<int> m_order;
    std::vector<QRectF> m_rects;
    Canvas* m_canvas;
};

// --- 考一考: how many? -------------------------------------------------------------------------------

class CountQuiz : public QuizPage {
public:
    CountQuiz(kit::Activity& a, int level, std::function<void()> back)
        : QuizPage(a, activity::kLevels, std::move(back)), m_level(level) {
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 20);
            drawThings(p, r.adjusted(16, 12, -16, -12), QString::fromUtf8(m_thing->picture), m_q.value, 5);
        });
        m_art->setGeometry(24, 14, 852, 330);
        m_grid = new kit::ChoiceGrid(this);
        m_grid->setGeometry(kChoiceRect);
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) {
            if (!answered(m_q.choices[static_cast<size_t>(i)] == m_q.value, m_grid->button(i)))
                hint(countHint(QString::fromUtf8(m_thing->measure),
                               QString::fromUtf8(m_thing->measurePinyin)));
        });
        // Every other question the child puts the number of things into a basket, then 放好了.
        m_wanted = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 20);
            drawFitted(p, r.adjusted(16, 4, -16, -4),
                       QString::fromUtf8("放 %1 %2%3")
                           .arg(m_q.value)
                           .arg(QString::fromUtf8(m_thing->measure), QString::fromUtf8(m_thing->name)),
                       52, st::kInk, false);
        });
        m_wanted->setGeometry(24, 10, 600, 84);
        m_done =
            new kit::PictureButton(QStringLiteral("check-mark-button"), QString::fromUtf8("放好了"), this);
        m_done->setGeometry(648, 4, 228, 96);
        m_basket = new TokenTray(this);
        m_basket->setGeometry(24, 100, 852, 432);
        connect(m_done, &kit::PictureButton::clicked, this, [this] {
            if (!answered(m_basket->count() == m_q.value, m_basket))
                hint(basketHint(m_basket->count(), m_q.value, QString::fromUtf8(m_thing->measure),
                                QString::fromUtf8(m_thing->measurePinyin)));
        });
        setWidgetsFor(false);
    }
    int value() const { return m_q.value; }

protected:
    void setWidgetsFor(bool putting) {
        setShown(m_art, !putting);
        setShown(m_grid, !putting);
        setShown(m_wanted, putting);
        setShown(m_done, putting);
        setShown(m_basket, putting);
    }
    void ask() override {
        if (round().asked() % 2 == 1) {
            // As for counting: the numbers the child misses come back more often.
            std::vector<int> values;
            for (int v = m_level >= 2 ? 11 : 1; v <= (m_level >= 2 ? 20 : 10); ++v) values.push_back(v);
            m_q.value =
                pickQuestion(values, [](int v) { return QString::fromUtf8("放 ") + QString::number(v); });
            m_q.choices.clear();
            // Things one puts in a basket: fruit, carrots and flowers, not fish or butterflies.
            std::vector<const Thing*> basketable;
            for (const Thing& t : things())
                for (const char* name : {"red-apple", "strawberry", "carrot", "blossom"})
                    if (QByteArray(t.picture) == name) basketable.push_back(&t);
            m_thing = basketable.empty() ? &things()[0]
                                         : basketable[static_cast<size_t>(
                                               uniform(m_rng, 0, static_cast<int>(basketable.size()) - 1))];
            const QString picture = QString::fromUtf8(m_thing->picture);
            m_basket->setKinds({{QString::fromUtf8(m_thing->name), 1, 1.0,
                                 [picture](QPainter& p, const QRectF& r) { drawThings(p, r, picture, 1); }}},
                               QString::fromUtf8("篮子"), true);
            setWidgetsFor(true);
            m_wanted->update();
            const Words measure{QString::fromUtf8(m_thing->measure),
                                QString::fromUtf8(m_thing->measurePinyin)};
            m_activity.instruct(
                {say("放一放：", "fàng yi fàng", 300),
                 say(w("往篮子里放", "wǎng lán zi lǐ fàng") +
                     counted(m_q.value, measure.hanzi, measure.pinyin) +
                     Words{QString::fromUtf8(m_thing->name), QString::fromUtf8(m_thing->namePinyin)} +
                     w("。", ""))});
            return;
        }
        setWidgetsFor(false);
        // Every number of the level is a candidate: the mastery picks (the missed ones come back).
        std::vector<int> values;
        for (int v = m_level >= 2 ? 11 : 1; v <= (m_level >= 2 ? 20 : 10); ++v) values.push_back(v);
        m_q = countAround(m_level, pickQuestion(values, [](int v) { return QString::number(v); }), m_rng);
        m_has = true;
        m_thing = &things()[static_cast<size_t>(uniform(m_rng, 0, static_cast<int>(things().size()) - 1))];
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (int c : m_q.choices) choices.push_back({QString(), QString::number(c), {}});
        m_grid->setChoices(choices);
        m_art->update();
        m_activity.instruct({say(
            w("数一数，有几", "shǔ yi shǔ yǒu jǐ") +
            Words{QString::fromUtf8(m_thing->measure), QString::fromUtf8(m_thing->measurePinyin)} +
            Words{QString::fromUtf8(m_thing->name), QString::fromUtf8(m_thing->namePinyin)} + w("？", ""))});
    }

private:
    int m_level;
    CountQuestion m_q;
    bool m_has = false;
    const Thing* m_thing = &things()[0];
    Canvas* m_art;
    kit::ChoiceGrid* m_grid;
    Canvas* m_wanted;
    kit::PictureButton* m_done;
    TokenTray* m_basket;
};

void showMenu(kit::Activity& a) {
    auto numerals = [](const char* text) {
        return [text](QPainter& p, const QRectF& r) {
            drawFitted(p, r, QString::fromUtf8(text), 80, st::kAccent);
        };
    };
    std::vector<MenuItem> items = {
        {QString::fromUtf8("数一数 0—10"),
         QStringLiteral("red-apple"),
         {},
         [&a] { a.setPage(new CountPage(a, 0, 10)); }},
        {QString::fromUtf8("数一数 11—20"), QString(), numerals("11—20"),
         [&a] { a.setPage(new CountPage(a, 11, 20)); }},
        {QString::fromUtf8("写一写"),
         QStringLiteral("pencil"),
         {},
         [&a] { a.setPage(new TracePage(a, [&a] { showMenu(a); })); }},
        {QString::fromUtf8("考一考"), QString(), numerals("?"),
         [&a] {
             runLevels(
                 a, {{"10以内", "shí yǐ nèi"}, {"20以内", "èr shí yǐ nèi"}},
                 [](kit::Activity& act, int level, std::function<void()> back) {
                     return new CountQuiz(act, level, std::move(back));
                 },
                 [&a] { showMenu(a); });
         }},
    };
    a.setPage(menuPage(a, QString::fromUtf8("认识数字"),
                       {say(w("数一数，写一写，考一考。", "shǔ yi shǔ xiě yi xiě kǎo yi kǎo"))}, items, 4));
}

}  // namespace
}  // namespace sxxxs

KALINDO_ENTRY(sxxxs_rssz) {
    kit::runActivity(kInfo, [](kit::Activity& a) { sxxxs::showMenu(a); });
}
