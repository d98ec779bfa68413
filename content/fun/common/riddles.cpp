// SPDX-License-Identifier: GPL-3.0-or-later
#include "riddles.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <random>

#include <kit/data.h>
#include <kit/round.h>
#include <kit/style.h>
#include <kit/voice.h>
#include <kit/widgets.h>

#include "list_page.h"
#include "text.h"

namespace ylzhs {

std::vector<Riddle> loadRiddles(const QString& file, QString* error) {
    std::vector<Riddle> riddles;
    const auto doc = kit::data::readJson(file, error);
    if (!doc) return riddles;
    for (const auto& v : doc->object().value(QStringLiteral("riddles")).toArray()) {
        const QJsonObject o = v.toObject();
        Riddle r;
        r.text = o.value(QStringLiteral("text")).toString();
        r.textPinyin = o.value(QStringLiteral("textPy")).toString();
        r.answer = o.value(QStringLiteral("answer")).toString();
        r.answerPinyin = o.value(QStringLiteral("answerPy")).toString();
        r.picture = o.value(QStringLiteral("picture")).toString();
        for (const auto& other : o.value(QStringLiteral("others")).toArray()) r.others << other.toString();
        r.explain = o.value(QStringLiteral("explain")).toString();
        r.explainPinyin = o.value(QStringLiteral("explainPy")).toString();
        if (r.text.isEmpty() || r.picture.isEmpty() || r.others.size() != 2) {
            if (error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
            return {};
        }
        riddles.push_back(r);
    }
    if (riddles.empty() && error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
    return riddles;
}

int nextRiddle(kit::Mastery& mastery, const std::vector<Riddle>& riddles) {
    QStringList open, all;
    std::vector<int> openAt;
    for (size_t i = 0; i < riddles.size(); ++i) {
        all << riddles[i].answer;
        const kit::ItemStats s = mastery.stats(riddles[i].answer);
        if (s.seen == 0 || s.misses > 0) {
            open << riddles[i].answer;
            openAt.push_back(static_cast<int>(i));
        }
    }
    if (open.isEmpty()) return mastery.pick(all);
    const int k = mastery.pick(open);
    return k < 0 ? -1 : openAt[static_cast<size_t>(k)];
}

namespace {

constexpr int kPerRound = 10;

class RiddlePage : public QWidget {
public:
    RiddlePage(kit::Activity& a, const Riddle& riddle, std::function<void(bool firstTry)> answered)
        : m_a(a), m_riddle(riddle), m_answered(std::move(answered)) {
        resize(kit::kStageSize);
        m_glyphs = glyphs(m_riddle.text, m_riddle.textPinyin);
        // The three pictures in a random order.
        m_order = {0, 1, 2};
        std::shuffle(m_order.begin(), m_order.end(), std::mt19937(std::random_device{}()));
        m_grid = new kit::ChoiceGrid(this);
        std::vector<kit::ChoiceGrid::Choice> choices;
        for (int k : m_order)
            choices.push_back({k == 0 ? m_riddle.picture : m_riddle.others[k - 1], QString(), {}});
        m_grid->setChoices(choices);
        m_grid->setGeometry(150, 250, 600, 210);
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int index) { choose(index); });
        m_next = new kit::PictureButton(QString(), QString(), this);
        m_next->setPainter([](QPainter& p, const QRectF& r) { paintArrow(p, r, true); });
        m_next->setAccessibleName(QStringLiteral("下一个"));
        m_next->setGeometry(width() - 150, height() - 100, 96, 84);
        m_next->hide();
        connect(m_next, &kit::PictureButton::clicked, this, [this] { m_answered(!m_missed); });
        kit::Speech speech = speechOf(m_glyphs, pieces(m_glyphs, true), 0.9, 250);
        speech.insert(speech.begin(), kit::zh(QStringLiteral("猜一猜："), QStringLiteral("cāi yi cāi")));
        m_a.instruct(speech);
    }

    void choose(int index) {
        if (m_solved) return;
        auto* button = m_grid->button(index);
        if (m_order[index] != 0) {
            m_missed = true;
            m_a.encourage(button);
            return;
        }
        m_solved = true;
        m_a.celebrate(button);
        // Only the answer stays, with its name; the explanation is said and shown.
        for (int i = 0; i < m_grid->count(); ++i)
            if (i != index) m_grid->button(i)->hide();
        m_grid->button(index)->setCaption(m_riddle.answer);
        m_grid->button(index)->setSelected(true);
        QTimer::singleShot(1200, this, [this] {
            m_a.instruct({kit::zh(QStringLiteral("是%1！").arg(m_riddle.answer),
                                  QStringLiteral("shì %1").arg(m_riddle.answerPinyin)),
                          kit::zh(m_riddle.explain, m_riddle.explainPinyin)});
        });
        m_next->show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), kit::style::kPaper);
        const QRectF panel(40, 16, width() - 80, 220);
        kit::style::drawPanel(p, panel, Qt::white, 24);
        const QRectF box = panel.adjusted(24, 16, -24, -16);
        int size = 34;
        RubyLayout layout;
        for (; size > 20; size -= 2) {
            layout = layoutRuby(m_glyphs, size, true, box.width());
            if (layout.height <= box.height()) break;
        }
        drawRubyText(
            p, QRectF(box.left(), box.top() + (box.height() - layout.height) / 2, box.width(), layout.height),
            m_glyphs, layout, size, true, -1, -1, {}, true);
        if (m_solved) {
            const auto explain = glyphs(m_riddle.explain, m_riddle.explainPinyin);
            const QRectF line(40, height() - 110, width() - 210, 96);
            int s = 24;
            RubyLayout l;
            for (; s > 16; s -= 2) {
                l = layoutRuby(explain, s, true, line.width());
                if (l.height <= line.height()) break;
            }
            drawRubyText(
                p, QRectF(line.left(), line.top() + (line.height() - l.height) / 2, line.width(), l.height),
                explain, l, s, true, -1, -1, [](int) { return QColor(0x2E, 0x7D, 0x32); }, true);
        }
    }

private:
    kit::Activity& m_a;
    Riddle m_riddle;
    std::function<void(bool)> m_answered;
    std::vector<Glyph> m_glyphs;
    std::vector<int> m_order;
    kit::ChoiceGrid* m_grid = nullptr;
    kit::PictureButton* m_next = nullptr;
    bool m_solved = false;
    bool m_missed = false;
};

}  // namespace

void runRiddles(kit::Activity& a, const QString& file) {
    QString error;
    auto riddles = std::make_shared<std::vector<Riddle>>(loadRiddles(file, &error));
    if (riddles->empty()) {
        a.fail(error);
        return;
    }
    auto round = std::make_shared<kit::Round>(kPerRound);
    auto next = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> weak = next;
    *next = [&a, riddles, round, weak] {
        auto self = weak.lock();
        if (!self) return;
        if (round->done()) {
            const int stars = round->stars();
            a.addStars(stars);
            if (round->levelUp()) a.setLevel(a.progress().level() + 1);
            *round = kit::Round(kPerRound);
            a.roundFinished(stars, &a, [self] { (*self)(); });
            return;
        }
        a.showRound(round->asked(), round->questions());
        const int at = nextRiddle(a.mastery(), *riddles);
        a.setPage(new RiddlePage(a, (*riddles)[at],
                                 [&a, answer = (*riddles)[at].answer, round, self](bool firstTry) {
                                     a.mastery().record(answer, firstTry);
                                     round->answer(firstTry);
                                     if (!firstTry) round->answer(true);
                                     (*self)();
                                 }));
    };
    keepAlive(&a, next);
    (*next)();
}

}  // namespace ylzhs
