// SPDX-License-Identifier: GPL-3.0-or-later
// 学唐诗: Tang poems children learn first, each with pinyin over every character, its poet, a picture
// and a few words about it for a child; read aloud with the line and the character lit, or line by
// line with a pause for the child ("跟我读").
#include <kit/kit.h>
#include <QMouseEvent>
#include <QPainter>

#include "activity_info.h"
#include "grid.h"
#include "order_page.h"
#include "poem_picture.h"
#include "poems.h"
#include "recitation.h"
#include "text_view.h"

namespace {

constexpr int kPerPage = 15;  // poems on one page of the list (5 x 3)

using Poems = std::shared_ptr<const std::vector<jdsds::Poem>>;
void showList(kit::Activity& a, const Poems& poems, int page);

// The title and the poet on one line: "静夜思　李白", read as one.
jdsds::Line heading(const jdsds::Poem& poem) {
    jdsds::Line line = poem.title;
    line.text += QChar(0x3000);
    line.pinyin << QString();
    line.text += poem.author.text;
    line.pinyin += poem.author.pinyin;
    return line;
}

class PoemPage : public QWidget {
public:
    PoemPage(kit::Activity& a, Poems poems, int index)
        : m_activity(a), m_poems(std::move(poems)), m_index(index) {
        const jdsds::Poem& poem = (*m_poems)[index];
        m_picture = new jdsds::PoemPicture(poem, this);
        m_view = new jdsds::TextView(this);
        m_lines.push_back(heading(poem));
        for (const jdsds::Line& l : poem.lines) m_lines.push_back(l);
        m_recitation.setLines(m_lines);
        connect(&m_recitation, &jdsds::Recitation::lit, m_view,
                [this](int line, int ch) { m_view->setLit(line, ch); });
        connect(&m_recitation, &jdsds::Recitation::yourTurn, m_view, &jdsds::TextView::showTurn);
        connect(m_view, &jdsds::TextView::lineClicked, this,
                [this](int line) { m_recitation.read(line, line + 1); });

        auto control = [this](const QString& picture, const QString& caption, std::function<void()> action) {
            auto* b = new kit::PictureButton(picture, caption, this);
            connect(b, &kit::PictureButton::clicked, this, std::move(action));
            m_controls.push_back(b);
        };
        const int count = int(m_poems->size());
        control("left-arrow", "上一首", [this, count] { open((m_index + count - 1) % count); });
        control("speaker-high-volume", "朗读", [this] { m_recitation.read(0); });
        control("speaking-head", "跟我读", [this] { m_recitation.followMe(1); });
        control("stop-button", "停", [this] { m_recitation.stop(); });
        control("light-bulb", "讲一讲", [this] { explain(); });
        control("shuffle-tracks-button", jdsds::OrderPage::kGame, [this] { order(); });
        control("right-arrow", "下一首", [this, count] { open((m_index + 1) % count); });
    }

    void start() { m_recitation.read(0); }

protected:
    void resizeEvent(QResizeEvent*) override {
        m_picture->setGeometry(24, 12, 300, 300);
        m_explainRect = QRect(24, 320, 300, 160);
        const QRect text(340, 8, width() - 360, 474);
        m_view->setGeometry(text);
        const int rows = int(m_lines.size());
        m_view->setRows(rows);
        const int base = std::min(36, int(text.height() / rows / 1.95));
        std::vector<int> sizes;
        for (const jdsds::Line& l : m_lines)
            sizes.push_back(std::min(base, int(text.width() / (l.text.size() * 1.25 + 0.5))));
        m_view->setLines(m_lines, sizes);
        const int n = int(m_controls.size());
        const int w = 120, left = (width() - n * w) / 2;
        for (int i = 0; i < n; ++i) m_controls[i]->setGeometry(left + i * w, height() - 92, w, 84);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        kit::style::drawPanel(p, m_explainRect, QColor(0xFF, 0xFF, 0xFF), 18);
        p.setPen(kit::style::kInk);
        p.setFont(kit::style::font(17));
        p.drawText(QRectF(m_explainRect).adjusted(14, 10, -14, -10),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, (*m_poems)[m_index].explanation);
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (m_explainRect.contains(e->position().toPoint())) explain();
    }

private:
    void explain() {
        m_recitation.stop();
        kit::voice().say(kit::zh((*m_poems)[m_index].explanation));
    }
    // 排一排 starts with this poem's four lines, then other poems of four different lines.
    void order() {
        m_recitation.stop();
        auto first = std::make_shared<int>(m_index);
        kit::Activity& a = m_activity;
        a.setPage(new jdsds::OrderPage(
            a,
            [poems = m_poems, first](int, std::mt19937& rng) {
                std::vector<int> fit;
                for (int i = 0; i < int(poems->size()); ++i)
                    if ((*poems)[i].lines.size() == 4 && jdsds::allDifferent((*poems)[i].lines))
                        fit.push_back(i);
                if (fit.empty()) return std::vector<jdsds::Line>{};
                int pick = *first;
                *first = -1;
                if (std::find(fit.begin(), fit.end(), pick) == fit.end())
                    pick = fit[std::uniform_int_distribution<int>(0, int(fit.size()) - 1)(rng)];
                return (*poems)[pick].lines;
            },
            [&a, poems = m_poems, index = m_index] {
                auto* page = new PoemPage(a, poems, index);
                a.setPage(page);
                a.setBackAction([&a, poems, index] { showList(a, poems, index / kPerPage); });
                page->start();
            }));
    }
    void open(int index) {
        auto* page = new PoemPage(m_activity, m_poems, index);
        m_activity.setPage(page);
        page->start();
    }

    kit::Activity& m_activity;
    Poems m_poems;
    int m_index;
    jdsds::PoemPicture* m_picture;
    jdsds::TextView* m_view;
    std::vector<jdsds::Line> m_lines;
    jdsds::Recitation m_recitation;
    std::vector<kit::PictureButton*> m_controls;
    QRect m_explainRect;
};

class ListPage : public QWidget {
public:
    ListPage(kit::Activity& a, Poems poems, int page)
        : m_activity(a), m_poems(std::move(poems)), m_page(page) {
        const int first = page * kPerPage;
        const int last = std::min<int>(first + kPerPage, m_poems->size());
        for (int i = first; i < last; ++i) {
            const jdsds::Poem& poem = (*m_poems)[i];
            auto* b = new kit::PictureButton(poem.scene.empty() ? QString() : poem.scene.front().name,
                                             jdsds::listTitle(*m_poems, i), this);
            b->setColor(kit::style::bright(i));
            connect(b, &kit::PictureButton::clicked, this, [this, i] {
                auto* p = new PoemPage(m_activity, m_poems, i);
                m_activity.setPage(p);
                m_activity.setBackAction([this_a = &m_activity, poems = m_poems, page = m_page] {
                    showList(*this_a, poems, page);
                });
                p->start();
            });
            m_buttons.push_back(b);
        }
        const int pages = (int(m_poems->size()) + kPerPage - 1) / kPerPage;
        for (int i = 0; i < pages; ++i) {
            auto* b = new kit::PictureButton(QString(), QString::number(i + 1), this);
            b->setSelected(i == page);
            connect(b, &kit::PictureButton::clicked, this, [this, i] { showList(m_activity, m_poems, i); });
            m_pageButtons.push_back(b);
        }
    }

protected:
    void resizeEvent(QResizeEvent*) override {
        jdsds::layoutGrid(m_buttons, QRect(40, 10, width() - 80, height() - 100), 5, 12);
        const int n = int(m_pageButtons.size()), w = 80;
        for (int i = 0; i < n; ++i)
            m_pageButtons[i]->setGeometry((width() - n * w) / 2 + i * w, height() - 82, w, 72);
    }

private:
    kit::Activity& m_activity;
    Poems m_poems;
    int m_page;
    std::vector<kit::PictureButton*> m_buttons;
    std::vector<kit::PictureButton*> m_pageButtons;
};

void showList(kit::Activity& a, const Poems& poems, int page) {
    a.setPage(new ListPage(a, poems, page));
    a.setBackAction(nullptr);
}

}  // namespace

KALINDO_ENTRY(jdsds_xts) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto poems = jdsds::loadPoems(&error);
        if (!poems) return a.fail(error);
        showList(a, std::make_shared<const std::vector<jdsds::Poem>>(std::move(*poems)), 0);
        a.instruct({kit::zh("我们来学唐诗。点一首诗，听一听，再跟着读一读。",
                            "wǒ men lái xué táng shī diǎn yì shǒu shī tīng yi tīng zài gēn zhe dú yi dú")});
    });
}
