// SPDX-License-Identifier: GPL-3.0-or-later
// 趣味数学: short picture problems read aloud ("树上有5只小鸟，飞走了2只，还剩几只？"), in three
// levels; the stories are our data file, the numbers and answers the program's.
#include <QTimer>

#include "activity_info.h"
#include "draw.h"
#include "levels.h"
#include "problems.h"

namespace sxxxs {
namespace {

namespace st = kit::style;

class StoryPage : public QuizPage {
public:
    StoryPage(kit::Activity& a, std::shared_ptr<const std::vector<StoryTemplate>> stories, int level,
              std::function<void()> back)
        : QuizPage(a, activity::kLevels, std::move(back)), m_stories(std::move(stories)), m_level(level) {
        m_text = new Canvas(this, [this](QPainter& p, const QRectF& r) { paintText(p, r); });
        m_text->setGeometry(24, 14, 600, 206);
        m_art = new Canvas(this, [this](QPainter& p, const QRectF& r) { paintArt(p, r); });
        m_art->setGeometry(24, 228, 600, 300);
        addPad(2);
    }
    const Story& story() const { return m_story; }
    const StoryTemplate& storyTemplate() const { return (*m_stories)[static_cast<size_t>(m_story.index)]; }

protected:
    void ask() override {
        // A few stories of the level; of them, the mastery picks (a story the child missed comes back).
        std::vector<Story> candidates;
        for (int i = 0; i < 6; ++i)
            candidates.push_back(generateStory(*m_stories, m_level, m_rng, m_has ? &m_story : nullptr));
        m_story = pickQuestion(candidates,
                               [this](const Story& s) { return storyKey((*m_stories)[size_t(s.index)]); });
        m_has = true;
        m_text->update();
        m_art->update();
        kit::Speech speech;
        for (const Words& clause : storySpeech(storyTemplate(), m_story)) speech.push_back(say(clause, 350));
        m_activity.instruct(speech);
    }
    void padEntered(int value) override {
        if (!answered(value == storyAnswer(storyTemplate(), m_story), m_answerBox))
            hint(storyHint(storyTemplate(), m_story));
    }

private:
    void paintText(QPainter& p, const QRectF& r) {
        st::drawPanel(p, r, Qt::white, 20);
        const StoryTemplate& t = storyTemplate();
        const QString text = storyText(t, m_story);
        const QStringList ruby = storyRuby(t, m_story);
        // One line per clause, each with its pinyin above.
        const int size = 30;
        qreal y = r.top() + 10;
        int start = 0;
        for (int i = 0; i <= text.size(); ++i) {
            const bool end = i == text.size() || QStringLiteral("，。？！").contains(text.at(i));
            if (!end) continue;
            const int stop = std::min<int>(i + 1, text.size());
            drawClause(p, QPointF(r.left() + 18, y), text.mid(start, stop - start),
                       ruby.mid(start, stop - start), size);
            y += size * 2.1;
            start = stop;
        }
    }

    // The characters with their pinyin above, a number as one word: the ruby gives every character a
    // cell as wide as a Han character, which would print 19 as "1 9".
    static void drawClause(QPainter& p, QPointF at, const QString& text, const QStringList& ruby, int size) {
        const QFontMetricsF pinyinMetrics(st::latinFont(std::max(8, size * 2 / 5)));
        const qreal charTop = at.y() + pinyinMetrics.height() * 1.05;
        const QFont digitFont = st::font(size);
        for (int i = 0; i < text.size();) {
            const bool digits = text.at(i).isDigit();
            int j = i;
            while (j < text.size() && text.at(j).isDigit() == digits) ++j;
            p.setPen(st::kInk);
            if (digits) {
                const QString number = text.mid(i, j - i);
                const qreal width = QFontMetricsF(digitFont).horizontalAdvance(number);
                const qreal pad = size * 0.12;
                p.setFont(digitFont);
                p.drawText(QRectF(at.x() + pad, charTop, width, size * 1.1), Qt::AlignCenter, number);
                at.rx() += width + 3 * pad;
            } else {
                const auto rects = st::drawRuby(p, at, text.mid(i, j - i), ruby.mid(i, j - i), size);
                if (!rects.empty()) at.setX(rects.back().right() + size * 0.12);
            }
            i = j;
        }
    }

    void paintArt(QPainter& p, const QRectF& r) {
        st::drawPanel(p, r, QColor(0xFF, 0xFD, 0xF5), 20);
        const StoryTemplate& t = storyTemplate();
        const QRectF in = r.adjusted(14, 14, -14, -14);
        const int a = m_story.a, b = m_story.b;
        if (t.show == "take") {
            drawThings(p, in, t.picture, a, a > 10 ? 10 : 5, a - b);
        } else if (t.show == "join") {
            drawTwoGroups(p, in, t.picture, a, b, 50);
        } else if (t.show == "compare") {
            // Two rows, one under the other, so that the difference sticks out.
            const int second = t.op == '+' ? a + b : b;
            const int most = std::max(a, second);
            const qreal rowH = in.height() / 2;
            const qreal side = std::min<qreal>(rowH - 10, in.width() / most);
            for (int row = 0; row < 2; ++row) {
                const int n = row == 0 ? a : second;
                drawThings(p, QRectF(in.left(), in.top() + row * rowH, side * n, rowH), t.picture, n, n);
            }
        } else {
            // Groups: b groups of a (×), or the a things shared into b groups (÷).
            const int groups = b, each = t.op == '*' ? a : a / std::max(1, b);
            const qreal gh = (in.height() - (groups - 1) * 8) / groups;
            for (int g = 0; g < groups; ++g) {
                const QRectF row(in.left(), in.top() + g * (gh + 8), in.width(), gh);
                p.setPen(Qt::NoPen);
                p.setBrush(st::kSoft);
                p.drawRoundedRect(row, 12, 12);
                drawThings(p, row.adjusted(8, 4, -8, -4), t.picture, each, each);
            }
        }
    }

    std::shared_ptr<const std::vector<StoryTemplate>> m_stories;
    int m_level;
    Story m_story;
    bool m_has = false;
    Canvas* m_text;
    Canvas* m_art;
};

}  // namespace
}  // namespace sxxxs

KALINDO_ENTRY(sxxxs_qwsx) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        // The stories are read when the activity opens; an unusable file is shown to the parent.
        const QString name = QString::fromUtf8(activity::kDataFiles[0]);
        QString error;
        const auto doc = kit::data::readJson(name, &error);
        if (!doc) {
            a.fail(error);
            return;
        }
        auto stories =
            std::make_shared<const std::vector<sxxxs::StoryTemplate>>(sxxxs::parseStories(*doc, &error));
        if (stories->empty()) {
            a.fail(QString::fromUtf8("内容文件损坏：") + name);
            return;
        }
        sxxxs::runLevels(
            a, {{"10以内", "shí yǐ nèi"}, {"20以内", "èr shí yǐ nèi"}, {"乘法和除法", "chéng fǎ hé chú fǎ"}},
            [stories](kit::Activity& act, int level, std::function<void()> back) {
                return new sxxxs::StoryPage(act, stories, level, std::move(back));
            });
    });
}
