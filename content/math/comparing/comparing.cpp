// SPDX-License-Identifier: GPL-3.0-or-later
// 识别数字: which group has more or fewer, bigger and smaller with > < =, the missing number in a row,
// odd and even — in levels.
#include <QTimer>

#include "activity_info.h"
#include "draw.h"
#include "games.h"
#include "levels.h"

namespace sxxxs {
namespace {

namespace st = kit::style;

Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}

class SensePage : public QuizPage {
public:
    SensePage(kit::Activity& a, int level, std::function<void()> back)
        : QuizPage(a, static_cast<int>(senseLevels().size()), std::move(back)),
          m_level(senseLevels().at(level - 1)) {
        const SenseKind kind = m_level.kind;
        const bool groups = kind == SenseKind::MoreGroup || kind == SenseKind::FewerGroup;
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) { paintArt(p, r); });
        m_grid = new kit::ChoiceGrid(this);
        if (groups) {
            m_art->setGeometry(24, 14, 852, 80);
            m_grid->setGeometry(24, 96, 852, 440);
        } else if (kind == SenseKind::MissingNumber) {
            m_art->setGeometry(24, 14, 600, 510);
            m_grid->hide();
            addPad(3);
        } else {
            m_art->setGeometry(24, 14, 852, 320);
            m_grid->setGeometry(kChoiceRect);
        }
        connect(m_grid, &kit::ChoiceGrid::chosen, this, [this](int i) { choose(i); });
    }
    const SenseQuestion& question() const { return m_q; }

protected:
    void ask() override {
        // A few new questions; of them, the mastery picks (what the child misses comes back).
        std::vector<SenseQuestion> candidates;
        for (int i = 0; i < 6; ++i) candidates.push_back(generate(m_level, m_rng, m_has ? &m_q : nullptr));
        m_q = pickQuestion(candidates, senseKey);
        m_has = true;
        m_left = &things()[static_cast<size_t>(uniform(m_rng, 0, static_cast<int>(things().size()) - 1))];
        std::vector<kit::ChoiceGrid::Choice> choices;
        kit::Speech speech;
        switch (m_level.kind) {
            case SenseKind::MoreGroup:
            case SenseKind::FewerGroup: {
                for (int i = 0; i < 2; ++i) {
                    const int n = m_q.numbers[static_cast<size_t>(i)];
                    const QString picture = QString::fromUtf8(m_left->picture);
                    // Named for a screen reader as a child would say it: "五个苹果".
                    const QString name = counted(n, QString::fromUtf8(m_left->measure),
                                                 QString::fromUtf8(m_left->measurePinyin))
                                             .hanzi +
                                         QString::fromUtf8(m_left->name);
                    choices.push_back({QString(), QString(),
                                       [n, picture](QPainter& p, const QRectF& r) {
                                           drawThings(p, r, picture, n, n > 6 ? 4 : 3);
                                       },
                                       name});
                }
                const bool more = m_level.kind == SenseKind::MoreGroup;
                speech.push_back(more ? say("哪边多？", "nǎ biān duō") : say("哪边少？", "nǎ biān shǎo"));
                speech.push_back(more ? say("点一点多的那边。", "diǎn yi diǎn duō de nà biān")
                                      : say("点一点少的那边。", "diǎn yi diǎn shǎo de nà biān"));
                break;
            }
            case SenseKind::CompareNumbers:
                for (const char* sign : {">", "<", "="})
                    choices.push_back({QString(), QString::fromUtf8(sign), {}});
                speech.push_back(say(w("比一比，", "bǐ yi bǐ") + number(m_q.numbers[0]) + w("和", "hé") +
                                     number(m_q.numbers[1]) + w("，", "")));
                speech.push_back(say("中间填什么符号？", "zhōng jiān tián shén me fú hào"));
                break;
            case SenseKind::MissingNumber:
                speech.push_back(say("找一找，空格里是几？", "zhǎo yi zhǎo kòng gé lǐ shì jǐ"));
                break;
            case SenseKind::OddEven:
                choices.push_back({QString(), QString::fromUtf8("单数"), {}});
                choices.push_back({QString(), QString::fromUtf8("双数"), {}});
                speech.push_back(
                    say(number(m_q.numbers[0]) + w("是单数还是双数？", "shì dān shù hái shì shuāng shù")));
                break;
        }
        if (!choices.empty()) m_grid->setChoices(choices);
        m_art->update();
        m_activity.instruct(speech);
    }

    void padEntered(int value) override {
        if (!answered(value == senseAnswer(m_q), m_answerBox)) hint(senseHint(m_q));
    }

    void confirm() override {
        // Say the finding in words: "七大于五", "八是双数".
        const int a = m_q.numbers[0];
        Words words;
        if (m_level.kind == SenseKind::CompareNumbers) {
            const int r = senseAnswer(m_q);
            words = number(a) +
                    (r > 0   ? w("大于", "dà yú")
                     : r < 0 ? w("小于", "xiǎo yú")
                             : w("等于", "děng yú")) +
                    number(m_q.numbers[1]);
        } else if (m_level.kind == SenseKind::OddEven) {
            words = number(a) + (a % 2 ? w("是单数", "shì dān shù") : w("是双数", "shì shuāng shù"));
        } else {
            return;
        }
        // Whole, after the praise: the next question waits for it rather than cutting it.
        QTimer::singleShot(1000, this,
                           [this, words] { kit::voice().say(say(words), this, kit::Voice::Turn::Whole); });
    }

private:
    void choose(int i) {
        int value = i;
        if (m_level.kind == SenseKind::CompareNumbers) value = i == 0 ? 1 : i == 1 ? -1 : 0;
        if (m_level.kind == SenseKind::OddEven) value = i + 1;
        if (!answered(value == senseAnswer(m_q), m_grid->button(i))) hint(senseHint(m_q));
    }

    void paintArt(QPainter& p, const QRectF& r) {
        switch (m_level.kind) {
            case SenseKind::MoreGroup:
            case SenseKind::FewerGroup:
                drawFitted(p, r,
                           QString::fromUtf8(m_level.kind == SenseKind::MoreGroup ? "哪边多？" : "哪边少？"),
                           48, st::kInk, false);
                break;
            case SenseKind::CompareNumbers: {
                st::drawPanel(p, r.adjusted(120, 20, -120, -20), Qt::white, 24);
                const qreal third = (r.width() - 240) / 3;
                const QRectF inner = r.adjusted(120, 20, -120, -20);
                drawFitted(p, QRectF(inner.left(), inner.top(), third, inner.height()),
                           QString::number(m_q.numbers[0]), 150, st::bright(1));
                QString middle = QStringLiteral("○");
                if (waiting()) {
                    const int a = senseAnswer(m_q);
                    middle = a > 0 ? QStringLiteral(">") : a < 0 ? QStringLiteral("<") : QStringLiteral("=");
                }
                drawFitted(p, QRectF(inner.left() + third, inner.top(), third, inner.height()), middle, 120,
                           st::kAccent);
                drawFitted(p, QRectF(inner.left() + 2 * third, inner.top(), third, inner.height()),
                           QString::number(m_q.numbers[1]), 150, st::bright(5));
                break;
            }
            case SenseKind::MissingNumber: {
                const qreal cell = 104, gap = 10;
                const qreal left = r.left() + (r.width() - 5 * cell - 4 * gap) / 2;
                const qreal top = r.top() + 130;
                for (int i = 0; i < 5; ++i) {
                    const QRectF box(left + i * (cell + gap), top, cell, cell * 1.2);
                    const bool gapHere = i == m_q.gap;
                    st::drawPanel(p, box, gapHere ? st::kSoft : Qt::white, 16);
                    QString text = QString::number(m_q.numbers[static_cast<size_t>(i)]);
                    if (gapHere) text = waiting() ? QString::number(senseAnswer(m_q)) : QStringLiteral("?");
                    drawFitted(p, box.adjusted(6, 6, -6, -6), text, 56, gapHere ? st::kAccent : st::kInk);
                }
                break;
            }
            case SenseKind::OddEven: {
                const int n = m_q.numbers[0];
                drawFitted(p, QRectF(r.left(), r.top(), 260, r.height()), QString::number(n), 150,
                           st::bright(n));
                if (n > 20) break;
                // Dots in pairs: an odd number leaves one without a partner.
                const qreal d = 40, gap = 14;
                const qreal left = r.left() + 300, top = r.center().y() - d - gap / 2;
                for (int i = 0; i < n; ++i) {
                    const QPointF c(left + (i / 2) * (d + gap) + d / 2, top + (i % 2) * (d + gap) + d / 2);
                    p.setPen(Qt::NoPen);
                    p.setBrush(i == n - 1 && n % 2 ? st::kAccent : st::bright(5));
                    p.drawEllipse(c, d / 2, d / 2);
                }
                break;
            }
        }
    }

    const SenseLevel& m_level;
    SenseQuestion m_q;
    bool m_has = false;
    const Thing* m_left = &things()[0];
    Canvas* m_art;
    kit::ChoiceGrid* m_grid;
};

}  // namespace
}  // namespace sxxxs

KALINDO_ENTRY(sxxxs_sbsz) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        std::vector<sxxxs::LevelName> names;
        for (const auto& level : sxxxs::senseLevels()) names.push_back({level.name, level.namePinyin});
        sxxxs::runLevels(a, names, [](kit::Activity& act, int level, std::function<void()> back) {
            return new sxxxs::SensePage(act, level, std::move(back));
        });
    });
}
