// SPDX-License-Identifier: GPL-3.0-or-later
// 成语词典: idioms a child meets early, each with its pinyin, a meaning in plain words and one example
// sentence, all spoken; search by characters ("画蛇") or by pinyin letters ("hstz", "huashe"), typed
// or tapped on the letter keys; "today's idiom" on opening; for the best-known ones, the story behind
// the idiom in four pictures.
#include <QDate>
#include <QLineEdit>
#include <QTimer>

#include <kit/kit.h>

#include "activity_info.h"
#include "rules.h"
#include "tables.h"
#include "ui.h"

namespace {

constexpr int kResults = 8;

struct Cyzd {
    kit::Activity& a;
    std::vector<yw::Idiom> idioms;
    std::vector<yw::IdiomStory> stories;
    std::vector<yw::IdiomTheme> themes;
    int today = 0;
    QString query;
    kit::NoRepeat pick;

    kit::Speech reading(const yw::Idiom& i) const {
        return {kit::zh(i.text, i.pinyin), kit::zh(i.meaning, i.meaningPinyin),
                kit::zh(i.example, i.examplePinyin)};
    }

    const yw::IdiomStory* storyOf(const QString& text) const {
        for (const auto& s : stories)
            if (s.idiom == text) return &s;
        return nullptr;
    }

    // The story in its panels, read through once; a panel touched is read again.
    void story(int index) {
        a.setBackAction([this, index] { idiom(index); });
        const yw::Idiom& i = idioms[size_t(index)];
        const yw::IdiomStory* s = storyOf(i.text);
        if (!s) return;
        auto* page = new QWidget;
        const int n = int(s->panels.size());
        kit::Speech all;
        for (int k = 0; k < n; ++k) {
            const yw::StoryPanel panel = s->panels[size_t(k)];
            auto* b = new yw::FaceButton(
                [panel, k](QPainter& p, const QRectF& r) {
                    const int count = int(panel.pictures.size());
                    const qreal side = std::min(r.height() * 0.5, (r.width() - 20) / count - 8);
                    qreal x = r.center().x() - (count * side + (count - 1) * 8) / 2;
                    for (const QString& picture : panel.pictures) {
                        p.drawPixmap(QPointF(x, r.top() + 6),
                                     kit::picture(picture, int(side), p.device()->devicePixelRatioF()));
                        x += side + 8;
                    }
                    // The panel's number in a corner, so a parent can say "look at the third".
                    p.setPen(Qt::NoPen);
                    p.setBrush(kit::style::kAccent);
                    p.drawEllipse(QRectF(r.left(), r.top(), 34, 34));
                    yw::drawText(p, QRectF(r.left(), r.top(), 34, 34), QString::number(k + 1), 22, Qt::white,
                                 Qt::AlignCenter, true);
                    yw::drawText(
                        p, QRectF(r.left() + 4, r.top() + side + 14, r.width() - 8, r.height() - side - 14),
                        panel.sentence, 26, kit::style::kInk,
                        Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
                },
                page);
            b->setColor(kit::style::bright(k + 1).lighter(160));
            const int column = k % 2, row = k / 2;
            const int left = n % 2 && k == n - 1 ? 237 : 30 + column * 425;
            b->setGeometry(left, 8 + row * 282, 415, 272);
            b->setAccessibleName(panel.sentence);
            const kit::Utterance said = kit::zh(panel.sentence, panel.pinyin);
            all.push_back(said);
            QObject::connect(b, &kit::PictureButton::clicked, page, [said] { kit::voice().say(said); });
        }
        all.push_back(kit::zh(QStringLiteral("这就是成语"), QStringLiteral("zhè jiù shì chéng yǔ")));
        all.push_back(kit::zh(i.text, i.pinyin));
        a.setPage(page);
        a.instruct(all);
    }

    void idiom(int index) {
        a.setBackAction(index == today ? std::function<void()>() : [this] { idiom(today); });
        const yw::Idiom& i = idioms[size_t(index)];
        const bool isToday = index == today;
        auto* page = new QWidget;
        auto* head = new yw::FaceButton(
            [i, isToday](QPainter& p, const QRectF& r) {
                // Between the label on the left and its mirror on the right, as large as the face allows.
                kit::style::drawRubyIn(p, r.adjusted(150, 0, -150, 0), i.text,
                                       i.pinyin.split(QLatin1Char(' ')), 72);
                if (isToday)
                    yw::drawText(p, QRectF(r.left(), r.top(), 140, 40), QStringLiteral("今日成语"), 24,
                                 kit::style::kAccent, Qt::AlignLeft | Qt::AlignTop, true);
            },
            page);
        head->setColor(kit::style::kPaper);
        const bool hasStory = storyOf(i.text) != nullptr;
        head->setGeometry(30, 6, hasStory ? 680 : 840, 156);
        if (hasStory) {
            auto* tell = new kit::PictureButton(QStringLiteral("open-book"), QStringLiteral("看故事"), page);
            tell->setColor(kit::style::bright(5).lighter(150));
            tell->setGeometry(720, 6, 150, 156);
            QObject::connect(tell, &kit::PictureButton::clicked, page, [this, index] { story(index); });
        }
        QObject::connect(head, &kit::PictureButton::clicked, page,
                         [i] { kit::voice().say(kit::zh(i.text, i.pinyin)); });
        auto panel = [&](int top, const QString& label, const QString& text, const QString& pinyin,
                         const QColor& colour) {
            auto* b = new yw::FaceButton(
                [label, text](QPainter& p, const QRectF& r) {
                    yw::drawText(p, QRectF(r.left() + 4, r.top(), 90, r.height()), label, 26,
                                 kit::style::kAccent, Qt::AlignLeft | Qt::AlignVCenter, true);
                    yw::drawText(p, QRectF(r.left() + 96, r.top(), r.width() - 100, r.height()), text, 28,
                                 kit::style::kInk, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap);
                },
                page);
            b->setColor(colour);
            b->setGeometry(30, top, 840, 126);
            QObject::connect(b, &kit::PictureButton::clicked, page,
                             [text, pinyin] { kit::voice().say(kit::zh(text, pinyin)); });
        };
        panel(166, QStringLiteral("意思"), i.meaning, i.meaningPinyin, QColor(0xE4, 0xF4, 0xE2));
        panel(296, QStringLiteral("例句"), i.example, i.examplePinyin, QColor(0xE2, 0xEF, 0xFB));

        auto* previous = new kit::PictureButton({}, QStringLiteral("上一个"), page);
        previous->setGeometry(30, 432, 160, 120);
        QObject::connect(previous, &kit::PictureButton::clicked, page,
                         [this, index] { idiom((index + int(idioms.size()) - 1) % int(idioms.size())); });
        auto* search = new kit::PictureButton(QStringLiteral("magnifying-glass-tilted-left"),
                                              QStringLiteral("查一查"), page);
        search->setGeometry(200, 432, 160, 120);
        QObject::connect(search, &kit::PictureButton::clicked, page, [this] { searchPage(); });
        auto* sorted =
            new kit::PictureButton(QStringLiteral("card-index-dividers"), QStringLiteral("分类看"), page);
        sorted->setGeometry(370, 432, 160, 120);
        QObject::connect(sorted, &kit::PictureButton::clicked, page, [this, index] { themesPage(index); });
        auto* any = new kit::PictureButton(QStringLiteral("game-die"), QStringLiteral("换一个"), page);
        any->setGeometry(540, 432, 160, 120);
        QObject::connect(any, &kit::PictureButton::clicked, page,
                         [this] { idiom(pick.pick(int(idioms.size()))); });
        auto* next = new kit::PictureButton({}, QStringLiteral("下一个"), page);
        next->setGeometry(710, 432, 160, 120);
        QObject::connect(next, &kit::PictureButton::clicked, page,
                         [this, index] { idiom((index + 1) % int(idioms.size())); });
        a.setPage(page);
        kit::Speech words = reading(i);
        if (isToday)
            words.insert(words.begin(), kit::zh(QStringLiteral("今天的成语是："),
                                                QStringLiteral("jīn tiān de chéng yǔ shì:")));
        a.instruct(words);
    }

    // The themes, each a button; one opens its idioms.
    void themesPage(int from) {
        a.setBackAction([this, from] { idiom(from); });
        auto* page = new QWidget;
        auto* grid = new yw::TileGrid(3, page);
        grid->setGeometry(40, 14, 820, 530);
        for (const auto& t : themes)
            grid->add({}, {},
                      [t](QPainter& p, const QRectF& r) {
                          kit::style::drawRubyIn(p, r, t.name, t.pinyin.split(QLatin1Char(' ')), 40);
                      })
                ->setAccessibleName(t.name);
        QObject::connect(grid, &yw::TileGrid::clicked, page, [this, from](int k) { themePage(from, k, 0); });
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("选一类成语看一看。"),
                            QStringLiteral("xuǎn yí lèi chéng yǔ kàn yi kàn."))});
    }

    // One theme's idioms, eight to a page.
    void themePage(int from, int theme, int shown) {
        a.setBackAction([this, from] { themesPage(from); });
        const yw::IdiomTheme& t = themes[size_t(theme)];
        std::vector<int> found;
        for (const QString& text : t.idioms)
            for (int k = 0; k < int(idioms.size()); ++k)
                if (idioms[size_t(k)].text == text) found.push_back(k);
        const int pages = std::max(1, (int(found.size()) + kResults - 1) / kResults);
        shown = std::clamp(shown, 0, pages - 1);
        auto* page = new QWidget;
        auto* title = new yw::Canvas(
            [t, shown, pages](QPainter& p, const QRectF& r) {
                kit::style::drawRubyIn(p, r.adjusted(0, 0, -200, 0), t.name, t.pinyin.split(QLatin1Char(' ')),
                                       40);
                if (pages > 1)
                    yw::drawText(p, QRectF(r.right() - 200, r.top(), 200, r.height()),
                                 QStringLiteral("%1/%2").arg(shown + 1).arg(pages), 28, kit::style::kInk,
                                 Qt::AlignCenter, true);
            },
            page);
        title->setGeometry(28, 6, 844, 90);
        auto* results = new yw::TileGrid(2, page);
        results->setGeometry(28, 104, 760, 460);
        results->setMinimumRows(kResults / 2);
        const int first = shown * kResults;
        for (int k = first; k < std::min(first + kResults, int(found.size())); ++k) {
            const yw::Idiom& i = idioms[size_t(found[size_t(k)])];
            results
                ->add({}, {},
                      [i](QPainter& p, const QRectF& r) {
                          kit::style::drawRubyIn(p, r.adjusted(6, 4, -6, -4), i.text,
                                                 i.pinyin.split(QLatin1Char(' ')), 36);
                      })
                ->setAccessibleName(i.text);
        }
        QObject::connect(results, &yw::TileGrid::clicked, page, [this, found, first](int k) {
            if (first + k < int(found.size())) idiom(found[size_t(first + k)]);
        });
        auto* previous = new kit::PictureButton({}, {}, page);
        previous->setPainter(
            [](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, kit::style::kInk, true); });
        previous->setGeometry(800, 108, 72, 220);
        previous->setVisible(shown > 0);
        QObject::connect(previous, &kit::PictureButton::clicked, page,
                         [this, from, theme, shown] { themePage(from, theme, shown - 1); });
        auto* next = new kit::PictureButton({}, {}, page);
        next->setPainter(
            [](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, kit::style::kInk, false); });
        next->setGeometry(800, 340, 72, 220);
        next->setVisible(shown + 1 < pages);
        QObject::connect(next, &kit::PictureButton::clicked, page,
                         [this, from, theme, shown] { themePage(from, theme, shown + 1); });
        a.setPage(page);
        a.instruct({kit::zh(t.name, t.pinyin)});
    }

    void searchPage() {
        a.setBackAction([this] { idiom(today); });
        auto* page = new QWidget;
        auto* field = new QLineEdit(page);
        field->setGeometry(40, 14, 600, 66);
        field->setFont(kit::style::font(34, true));
        field->setPlaceholderText(QStringLiteral("输入汉字或拼音字母"));
        field->setStyleSheet(
            QStringLiteral("QLineEdit { background: white; border: 3px solid #FF8A3D; border-radius: 18px; "
                           "padding: 0 16px; color: #3A2E28; }"));
        field->setText(query);
        auto* count = new yw::Canvas({}, page);
        count->setGeometry(650, 14, 220, 66);

        auto* keys = new yw::TileGrid(14, page);
        keys->setGeometry(28, 90, 844, 136);
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        for (QChar c : letters)
            keys->add({}, {}, [c](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, QString(c)); })
                ->setAccessibleName(QString(c));
        keys->add({}, {},
                  [](QPainter& p, const QRectF& r) {
                      yw::drawText(p, r, QStringLiteral("⌫"), 30, kit::style::kInk, Qt::AlignCenter, true);
                  })
            ->setAccessibleName(QString::fromUtf8("删掉一个"));
        keys->add({}, {},
                  [](QPainter& p, const QRectF& r) {
                      yw::drawText(p, r, QStringLiteral("清空"), 22, kit::style::kInk, Qt::AlignCenter, true);
                  })
            ->setAccessibleName(QString::fromUtf8("清空"));
        QObject::connect(keys, &yw::TileGrid::clicked, page, [field, letters](int k) {
            if (k < letters.size())
                field->insert(QString(letters[k]));
            else if (k == letters.size())
                field->backspace();
            else
                field->clear();
            field->setFocus();
        });

        auto* results = new yw::TileGrid(2, page);
        results->setGeometry(28, 232, 760, 336);
        results->setMinimumRows(kResults / 2);
        // Every idiom found can be reached: eight at a time, with arrows to page through the rest.
        auto* previous = new kit::PictureButton({}, {}, page);
        previous->setPainter(
            [](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, kit::style::kInk, true); });
        previous->setGeometry(800, 236, 72, 160);
        auto* next = new kit::PictureButton({}, {}, page);
        next->setPainter(
            [](QPainter& p, const QRectF& r) { kit::art::drawArrow(p, r, kit::style::kInk, false); });
        next->setGeometry(800, 404, 72, 160);
        auto shownPage = std::make_shared<int>(0);
        auto found = std::make_shared<std::vector<int>>();
        auto show = [this, results, count, previous, next, shownPage, found] {
            const int total = int(found->size());
            const int pages = std::max(1, (total + kResults - 1) / kResults);
            *shownPage = std::clamp(*shownPage, 0, pages - 1);
            const QString text = query;
            const int pageNumber = *shownPage;
            count->setPaint([total, text, pages, pageNumber](QPainter& p, const QRectF& r) {
                if (text.trimmed().isEmpty()) return;
                QString line = total ? QStringLiteral("找到 %1 个").arg(total) : QStringLiteral("没有找到");
                if (pages > 1) line += QStringLiteral("  %1/%2").arg(pageNumber + 1).arg(pages);
                yw::drawText(p, r, line, 26, kit::style::kInk, Qt::AlignCenter, true);
            });
            results->clear();
            const int first = pageNumber * kResults;
            for (int k = first; k < std::min(first + kResults, total); ++k) {
                const yw::Idiom& i = idioms[size_t((*found)[size_t(k)])];
                results
                    ->add({}, {},
                          [i](QPainter& p, const QRectF& r) {
                              kit::style::drawRubyIn(p, r.adjusted(6, 4, -6, -4), i.text,
                                                     i.pinyin.split(QLatin1Char(' ')), 30);
                          })
                    ->setAccessibleName(i.text);
            }
            previous->setVisible(pageNumber > 0);
            next->setVisible(pageNumber + 1 < pages);
        };
        QObject::connect(previous, &kit::PictureButton::clicked, page, [shownPage, show] {
            --*shownPage;
            show();
        });
        QObject::connect(next, &kit::PictureButton::clicked, page, [shownPage, show] {
            ++*shownPage;
            show();
        });
        QObject::connect(results, &yw::TileGrid::clicked, page, [this, shownPage, found](int k) {
            const size_t at = size_t(*shownPage * kResults + k);
            if (at < found->size()) idiom((*found)[at]);
        });
        auto update = [this, found, shownPage, show](const QString& text) {
            query = text;
            *found = yw::searchIdioms(idioms, text);
            *shownPage = 0;
            show();
        };
        QObject::connect(field, &QLineEdit::textChanged, page, update);
        update(query);
        a.setPage(page);
        QTimer::singleShot(0, field, [field] { field->setFocus(); });
        a.instruct({kit::zh(QStringLiteral("打几个字，或者成语拼音的第一个字母。"),
                            QStringLiteral("dǎ jǐ gè zì, huò zhě chéng yǔ pīn yīn de dì yī gè zì mǔ."))});
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_cyzd) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto idioms = yw::loadIdioms(&error);
        if (!idioms) {
            a.fail(error);
            return;
        }
        auto stories = yw::loadIdiomStories(&error);
        if (!stories) {
            a.fail(error);
            return;
        }
        auto themes = yw::loadIdiomThemes(&error);
        if (!themes) {
            a.fail(error);
            return;
        }
        auto* state =
            new Cyzd{a, std::move(*idioms), std::move(*stories), std::move(*themes), 0, {}, kit::NoRepeat()};
        state->today = yw::idiomOfTheDay(int(state->idioms.size()), QDate::currentDate());
        QObject::connect(&a, &QObject::destroyed, [state] { delete state; });
        state->idiom(state->today);
    });
}
