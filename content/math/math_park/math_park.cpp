// SPDX-License-Identifier: GPL-3.0-or-later
// 数学乐园: three games — reading an analogue clock (whole hours, half hours, then quarters), counting
// coins and notes (元 and 角), and continuing a pattern of shapes and colours.
#include <QTimer>

#include "act.h"
#include "activity_info.h"
#include "draw.h"
#include "games.h"
#include "levels.h"

namespace sxxxs {
namespace {

const char* const kShapeNames[] = {"圆形", "正方形", "三角形", "星星", "爱心"};

namespace st = kit::style;

void showMenu(kit::Activity& a);

Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

QString digital(const ClockTime& t) {
    return QStringLiteral("%1:%2").arg(t.hour).arg(t.minute, 2, 10, QChar('0'));
}

// --- the clock ---------------------------------------------------------------------------------------

class ClockPage : public QuizPage {
public:
    ClockPage(kit::Activity& a, int level, std::function<void()> back)
        : QuizPage(a, 3, std::move(back)), m_level(level) {
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 24);
            drawClock(p, r.adjusted(20, 20, -20, -20), m_q.shown);
        });
        m_art->setGeometry(24, 20, 460, 500);
        m_grid = new kit::ChoiceGrid(this);
        m_grid->setGeometry(500, 20, 376, 500);
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) {
            if (!answered(i == clockAnswer(m_q), m_grid->button(i))) hint(clockHint(m_q.shown));
        });
        // Every other question the child sets the clock: the hands are turned, then 拨好了.
        m_setter = new ClockSetter(this);
        m_setter->setGeometry(24, 20, 460, 500);
        m_setter->setLevel(level);
        m_target = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 24);
            drawFitted(p, QRectF(r.left(), r.top() + 20, r.width(), r.height() * 0.4), digital(m_q.shown), 72,
                       st::kInk);
            drawFitted(p, QRectF(r.left(), r.top() + r.height() * 0.5, r.width(), r.height() * 0.3),
                       clockTime(m_q.shown.hour, m_q.shown.minute).hanzi, 44, st::kAccent, false);
        });
        m_target->setGeometry(500, 20, 376, 300);
        m_done =
            new kit::PictureButton(QStringLiteral("check-mark-button"), QString::fromUtf8("拨好了"), this);
        m_done->setGeometry(560, 340, 256, 180);
        connect(m_done, &kit::PictureButton::clicked, this, [this] {
            if (!answered(m_setter->time() == m_q.shown, m_setter)) hint(setClockHint(m_q.shown));
        });
        setWidgetsFor(false);
    }
    const ClockQuestion& question() const { return m_q; }

protected:
    void setWidgetsFor(bool setting) {
        setShown(m_art, !setting);
        setShown(m_grid, !setting);
        setShown(m_setter, setting);
        setShown(m_target, setting);
        setShown(m_done, setting);
    }
    void ask() override {
        if (round().asked() % 2 == 1) {
            // The times the child misses setting come back more often, as for reading them.
            std::vector<ClockTime> candidates;
            for (int i = 0; i < 6; ++i)
                candidates.push_back(generateSetTime(m_level, m_rng, m_has ? &m_q.shown : nullptr));
            m_q.shown = pickQuestion(
                candidates, [](const ClockTime& t) { return QString::fromUtf8("拨 ") + clockKey(t); });
            m_q.choices.clear();
            m_has = true;
            setWidgetsFor(true);
            m_setter->setTime({12, 0});
            m_target->update();
            m_activity.instruct({say(w("拨一拨：把钟拨到", "bō yi bō bǎ zhōng bō dào") +
                                     clockTime(m_q.shown.hour, m_q.shown.minute) + w("。", ""))});
            return;
        }
        setWidgetsFor(false);
        std::vector<ClockQuestion> candidates;
        for (int i = 0; i < 6; ++i)
            candidates.push_back(generateClock(m_level, m_rng, m_has ? &m_q.shown : nullptr));
        m_q = pickQuestion(candidates, [](const ClockQuestion& q) { return clockKey(q.shown); });
        m_has = true;
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (const ClockTime& t : m_q.choices) {
            choices.push_back(
                {QString(), QString(),
                 [t](QPainter& p, const QRectF& r) {
                     drawFitted(p, QRectF(r.left(), r.top(), r.width(), r.height() * 0.55), digital(t), 56,
                                st::kInk);
                     drawFitted(p, QRectF(r.left(), r.top() + r.height() * 0.55, r.width(), r.height() * 0.4),
                                clockTime(t.hour, t.minute).hanzi, 34, st::kAccent, false);
                 },
                 clockTime(t.hour, t.minute).hanzi});
        }
        m_grid->setChoices(choices);
        m_art->update();
        m_activity.instruct({say("钟面上是几点？", "zhōng miàn shàng shì jǐ diǎn")});
    }
    void confirm() override {
        const Words words =
            w("现在是", "xiàn zài shì") + clockTime(m_q.shown.hour, m_q.shown.minute) + w("。", "");
        // Whole, after the praise: the next question waits for it rather than cutting it.
        QTimer::singleShot(1000, this,
                           [this, words] { kit::voice().say(say(words), this, kit::Voice::Turn::Whole); });
    }

private:
    int m_level;
    ClockQuestion m_q;
    bool m_has = false;
    Canvas* m_art;
    kit::ChoiceGrid* m_grid;
    ClockSetter* m_setter;
    Canvas* m_target;
    kit::PictureButton* m_done;
};

// --- money -------------------------------------------------------------------------------------------

// Lays the pieces out in rows, largest first, and draws them.
void drawPurse(QPainter& p, const QRectF& r, const std::vector<Money>& pieces) {
    const qreal h = 130, gap = 18;
    std::vector<std::vector<Money>> rows(1);
    qreal x = 0;
    for (const Money& m : pieces) {
        const qreal width = moneySize(m, h).width();
        if (x > 0 && x + width > r.width()) {
            rows.emplace_back();
            x = 0;
        }
        rows.back().push_back(m);
        x += width + gap;
    }
    const qreal top = r.top() + (r.height() - rows.size() * h - (rows.size() - 1) * gap) / 2;
    for (size_t i = 0; i < rows.size(); ++i) {
        qreal width = -gap;
        for (const Money& m : rows[i]) width += moneySize(m, h).width() + gap;
        qreal left = r.left() + (r.width() - width) / 2;
        for (const Money& m : rows[i]) {
            const QSizeF s = moneySize(m, h);
            drawMoney(p, QRectF(left, top + i * (h + gap) + (h - s.height()) / 2, s.width(), s.height()), m);
            left += s.width() + gap;
        }
    }
}

class MoneyPage : public QuizPage {
public:
    MoneyPage(kit::Activity& a, int level, std::function<void()> back)
        : QuizPage(a, 3, std::move(back)), m_level(level) {
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, QColor(0xFF, 0xFD, 0xF5), 24);
            drawPurse(p, r.adjusted(16, 16, -16, -16), m_q.pieces);
        });
        if (level < 3) {
            m_art->setGeometry(24, 14, 600, 510);
            addPad(2);
            m_unit = new QLabel(QString::fromUtf8(level == 1 ? "元" : "角"), this);
            m_unit->setFont(st::font(40, true));
            m_unit->setGeometry(648 + 228 - 60, 24, 56, 92);
        } else {
            m_art->setGeometry(24, 14, 852, 330);
            m_grid = new kit::ChoiceGrid(this);
            m_grid->setGeometry(kChoiceRect);
            connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) {
                if (!answered(i == moneyAnswer(m_q), m_grid->button(i))) hint(moneyHint(m_q));
            });
        }
        // Every other question the child pays: coins and notes onto the tray, then 付好了.
        m_price = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 20);
            drawFitted(p, r.adjusted(16, 4, -16, -4), QString::fromUtf8("要付 ") + moneyShown(m_toPay), 52,
                       st::kInk, false);
        });
        m_price->setGeometry(24, 10, 600, 84);
        m_done =
            new kit::PictureButton(QStringLiteral("check-mark-button"), QString::fromUtf8("付好了"), this);
        m_done->setGeometry(648, 4, 228, 96);
        m_tray = new TokenTray(this);
        m_tray->setGeometry(24, 100, 852, 432);
        std::vector<TokenTray::Kind> kinds;
        for (const Money& m : paySupply(level)) {
            kinds.push_back(
                {money(m.jiao).hanzi, m.jiao, m.note ? 2.0 : 1.0, [m](QPainter& p, const QRectF& r) {
                     // Coins keep their sizes to one another inside the square they are given.
                     const QSizeF s = moneySize(m, r.height());
                     const qreal k = m.note ? 1.0 : s.height() / r.height();
                     const QSizeF drawn(r.width() * k, r.height() * k);
                     drawMoney(p, QRectF(r.center() - QPointF(drawn.width() / 2, drawn.height() / 2), drawn),
                               m);
                 }});
        }
        m_tray->setKinds(kinds, QString::fromUtf8("托盘"), false);
        connect(m_done, &kit::PictureButton::clicked, this, [this] {
            if (!answered(m_tray->total() == m_toPay, m_tray)) hint(payHint(m_tray->total(), m_toPay));
        });
        setWidgetsFor(false);
    }
    const MoneyQuestion& question() const { return m_q; }

protected:
    void setWidgetsFor(bool paying) {
        m_paying = paying;
        setShown(m_art, !paying);
        setShown(m_pad, !paying);
        setShown(m_answerBox, !paying);
        setShown(m_unit, !paying);
        setShown(m_grid, !paying);
        setShown(m_price, paying);
        setShown(m_done, paying);
        setShown(m_tray, paying);
    }
    void ask() override {
        if (round().asked() % 2 == 1) {
            // The prices the child misses paying come back more often.
            std::vector<int> candidates;
            for (int i = 0; i < 6; ++i) candidates.push_back(generatePrice(m_level, m_rng, &m_toPay));
            m_toPay = pickQuestion(candidates, [this](int price) {
                return QString::number(m_level) + QString::fromUtf8(": 付 ") + moneyShown(price);
            });
            setWidgetsFor(true);
            m_tray->clear();
            m_price->update();
            m_activity.instruct({say("付一付：", "fù yi fù", 300),
                                 say(w("要付", "yào fù") + money(m_toPay) +
                                     w("，把钱放到托盘上。", "bǎ qián fàng dào tuō pán shàng"))});
            return;
        }
        setWidgetsFor(false);
        std::vector<MoneyQuestion> candidates;
        for (int i = 0; i < 6; ++i)
            candidates.push_back(generateMoney(m_level, m_rng, m_has ? &m_q : nullptr));
        m_q = pickQuestion(candidates, moneyKey);
        m_has = true;
        m_art->update();
        if (m_grid) {
            std::vector<kit::ChoiceGrid::Choice> choices;
            for (int c : m_q.choices) choices.push_back({QString(), moneyShown(c), {}});
            m_grid->setChoices(choices);
        }
        m_activity.instruct({m_level == 1   ? say("一共有几元？", "yí gòng yǒu jǐ yuán")
                             : m_level == 2 ? say("一共有几角？", "yí gòng yǒu jǐ jiǎo")
                                            : say("一共有多少钱？", "yí gòng yǒu duō shao qián")});
    }
    void padEntered(int value) override {
        if (!answered(value == moneyAnswer(m_q), m_answerBox)) hint(moneyHint(m_q));
    }
    void confirm() override {
        const Words words =
            w("一共是", "yí gòng shì") + money(m_paying ? m_toPay : moneyTotal(m_q)) + w("。", "");
        QTimer::singleShot(1000, this,
                           [this, words] { kit::voice().say(say(words), this, kit::Voice::Turn::Whole); });
    }

private:
    int m_level;
    MoneyQuestion m_q;
    bool m_has = false;
    Canvas* m_art;
    QLabel* m_unit = nullptr;
    kit::ChoiceGrid* m_grid = nullptr;
    Canvas* m_price;
    kit::PictureButton* m_done;
    TokenTray* m_tray;
    int m_toPay = 0;
    bool m_paying = false;
};

// --- patterns ----------------------------------------------------------------------------------------

class PatternPage : public QuizPage {
public:
    PatternPage(kit::Activity& a, int level, std::function<void()> back)
        : QuizPage(a, 4, std::move(back)), m_level(level) {
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) {
            st::drawPanel(p, r, Qt::white, 24);
            const int n = m_q.shownCount + 1;
            const qreal cell = std::min<qreal>(100, (r.width() - 40) / n);
            const qreal left = r.center().x() - n * cell / 2;
            for (int i = 0; i < n; ++i) {
                const QRectF box(left + i * cell, r.center().y() - cell / 2, cell, cell);
                if (i < m_q.shownCount || waiting()) {
                    drawTile(p, box.adjusted(4, 4, -4, -4), patternAt(m_q, i));
                } else {
                    p.setPen(QPen(st::kAccent, 4, Qt::DashLine));
                    p.setBrush(st::kSoft);
                    p.drawRoundedRect(box.adjusted(4, 4, -4, -4), 12, 12);
                    drawFitted(p, box, QStringLiteral("?"), 48, st::kAccent);
                }
            }
        });
        m_art->setGeometry(24, 14, 852, 300);
        m_grid = new kit::ChoiceGrid(this);
        m_grid->setGeometry(24, 320, 852, 220);
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) {
            if (!answered(i == patternAnswer(m_q), m_grid->button(i))) hint(patternHint(m_q));
        });
    }

protected:
    void ask() override {
        m_q = generatePattern(m_level, m_rng, m_has ? &m_q : nullptr);
        m_has = true;
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (const Tile& t : m_q.choices)
            choices.push_back({QString(), QString(), [t](QPainter& p, const QRectF& r) { drawTile(p, r, t); },
                               // The shape, for a screen reader (the colour is seen, not named).
                               QString::fromUtf8(kShapeNames[int(t.shape)])});
        m_grid->setChoices(choices);
        m_art->update();
        m_activity.instruct(
            {say("找规律：", "zhǎo guī lǜ", 300), say("接下来是哪一个？", "jiē xià lái shì nǎ yí gè")});
    }

private:
    int m_level;
    PatternQuestion m_q;
    bool m_has = false;
    Canvas* m_art;
    kit::ChoiceGrid* m_grid;
};

template <typename Page>
std::function<void()> game(kit::Activity& a, const char* id, std::vector<LevelName> levels) {
    // Each game keeps its own level: a child far on with the clock starts money at its beginning.
    return [&a, id, levels] {
        runLevels(
            a, levels,
            [](kit::Activity& act, int level, std::function<void()> back) {
                return new Page(act, level, std::move(back));
            },
            [&a] { showMenu(a); }, QString::fromUtf8(id));
    };
}

void showMenu(kit::Activity& a) {
    const std::vector<MenuItem> items = {
        {QString::fromUtf8("认钟表"), QString(),
         [](QPainter& p, const QRectF& r) {
             drawClock(p, r, {3, 0});
         },
         game<ClockPage>(a, activity::kGames[0],
                         {{"整点", "zhěng diǎn"}, {"半点", "bàn diǎn"}, {"一刻", "yí kè"}})},
        {QString::fromUtf8("认识钱币"), QString(),
         [](QPainter& p, const QRectF& r) {
             drawMoney(p, QRectF(r.left(), r.top() + r.height() * 0.1, r.width() * 0.62, r.height() * 0.32),
                       {50, true});
             drawMoney(p,
                       QRectF(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45, r.height() * 0.45,
                              r.height() * 0.45),
                       {10, false});
         },
         game<MoneyPage>(a, activity::kGames[1],
                         {{"数一数几元", "shǔ yi shǔ jǐ yuán"},
                          {"数一数几角", "shǔ yi shǔ jǐ jiǎo"},
                          {"几元几角", "jǐ yuán jǐ jiǎo"}})},
        {QString::fromUtf8("找规律"), QString(),
         [](QPainter& p, const QRectF& r) {
             const qreal s = r.width() / 3;
             drawTile(p, QRectF(r.left(), r.center().y() - s / 2, s, s), {Shape::Circle, 0});
             drawTile(p, QRectF(r.left() + s, r.center().y() - s / 2, s, s), {Shape::Star, 2});
             drawTile(p, QRectF(r.left() + 2 * s, r.center().y() - s / 2, s, s), {Shape::Circle, 0});
         },
         game<PatternPage>(a, activity::kGames[2],
                           {{"ABAB", ""}, {"AAB、ABB", ""}, {"ABC", ""}, {"AABB、ABCD", ""}})},
    };
    a.setPage(menuPage(a, QString::fromUtf8("数学乐园"),
                       {say("认钟表，认识钱币，还有找规律，选一个玩吧！",
                            "rèn zhōng biǎo rèn shi qián bì hái yǒu zhǎo guī lǜ xuǎn yí gè wán ba")},
                       items, 3));
}

}  // namespace
}  // namespace sxxxs

KALINDO_ENTRY(sxxxs_sxly) {
    kit::runActivity(kInfo, [](kit::Activity& a) { sxxxs::showMenu(a); });
}
