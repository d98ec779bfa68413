// SPDX-License-Identifier: GPL-3.0-or-later
// 初学声母: the 23 initials, each big on the four-line grid, read with its carrier syllable (bō pō mō
// fó …), with a picture of a word that starts with its sound and a short rhyme about its shape; then a
// listening game: hear the initial, pick it among letters that look or sound alike.
#include <QTimer>
#include <algorithm>

#include <kit/kit.h>

#include "activity_info.h"
#include "tables.h"
#include "ui.h"

namespace {

// Initials children mix up, by shape or by sound: the game offers them side by side from level 2.
const QStringList kLookalikes[] = {
    {"b", "d", "p", "q"}, {"m", "n"},      {"f", "t"},      {"n", "l"}, {"z", "zh"}, {"c", "ch"},
    {"s", "sh"},          {"j", "q", "x"}, {"g", "k", "h"}, {"r", "l"}, {"y", "w"},
};

struct Cxsm {
    kit::Activity& a;
    std::vector<yw::Initial> initials;

    kit::Speech reading(const yw::Initial& i) const {
        const QString c = i.carrier;
        return {kit::zhPinyin(c), kit::zh(i.shape, i.shapePinyin), kit::zhPinyin(c + ' ' + c + ' ' + c),
                kit::zh(i.word, i.wordPinyin)};
    }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        auto* grid = new yw::TileGrid(6, page);
        grid->setGeometry(50, 14, 800, 540);
        for (const auto& i : initials) {
            const QString letter = i.letter;
            grid->add({}, {}, [letter](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, letter); })
                ->setAccessibleName(letter);
        }
        grid->add(QStringLiteral("ear"), QStringLiteral("听一听"));
        QObject::connect(grid, &yw::TileGrid::clicked, page, [this](int index) {
            if (index < int(initials.size()))
                detail(index);
            else
                game();
        });
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("点一点字母，听一听声母。"),
                            QStringLiteral("diǎn yi diǎn zì mǔ, tīng yi tīng shēng mǔ."))});
    }

    void detail(int index) {
        a.setBackAction([this] { home(); });
        const yw::Initial& i = initials[size_t(index)];
        auto* page = new QWidget;
        auto* letter = new kit::PictureButton({}, {}, page);
        letter->setColor(kit::style::kPaper);
        letter->setPainter([l = i.letter, c = i.carrier](QPainter& p, const QRectF& r) {
            // The syllable it is read with, small in a band of its own above the letter's four lines, so
            // no line runs through it: "读作 bō".
            const QRectF band(r.left() - 10, r.top() - 12, r.width() + 20, 44);
            yw::drawPinyin(p, r.adjusted(-20, band.bottom() - r.top() + 8, 20, -10), l, kit::style::kInk);
            p.setFont(kit::style::font(26, true));
            p.setPen(kit::style::kAccent);
            p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("读作 ") + c);
        });
        letter->setGeometry(30, 20, 470, 380);
        QObject::connect(letter, &kit::PictureButton::clicked, page,
                         [c = i.carrier] { kit::voice().say(kit::zhPinyin(c)); });

        auto* picture = new kit::PictureButton(i.picture, i.word, page);
        picture->setColor(kit::style::kSoft);
        picture->setGeometry(530, 20, 340, 280);
        QObject::connect(picture, &kit::PictureButton::clicked, page,
                         [w = i.word, p = i.wordPinyin] { kit::voice().say(kit::zh(w, p)); });

        const QString rhyme = i.shape + "  " + i.letter + ' ' + i.letter + ' ' + i.letter + "\n" + i.word;
        auto* words = new yw::Canvas(
            [rhyme](QPainter& p, const QRectF& r) {
                kit::style::drawPanel(p, r.adjusted(4, 4, -4, -4), QColor(0xFF, 0xFF, 0xFF));
                yw::drawText(p, r.adjusted(16, 8, -16, -8), rhyme, 34, kit::style::kInk, Qt::AlignCenter,
                             true);
            },
            page);
        words->setGeometry(530, 306, 340, 130);

        auto* listen =
            new kit::PictureButton(QStringLiteral("speaker-high-volume"), QStringLiteral("读一读"), page);
        listen->setGeometry(530, 450, 160, 110);
        QObject::connect(listen, &kit::PictureButton::clicked, page, [this] { a.listenAgain(); });
        yw::addNeighbourButtons(page, {60, 430, 200, 100}, {280, 430, 200, 100}, index, int(initials.size()),
                                [this](int i) { detail(i); });
        auto* play = new kit::PictureButton(QStringLiteral("ear"), QStringLiteral("听一听"), page);
        play->setGeometry(710, 450, 160, 110);
        QObject::connect(play, &kit::PictureButton::clicked, page, [this] { game(); });
        a.setPage(page);
        a.instruct(reading(i));
    }

    yw::Question question(int level, std::mt19937& rng) {
        const int count = level <= 1 ? 3 : level == 2 ? 4 : 6;
        QStringList letters;
        for (const auto& i : initials) letters << i.letter;
        const int answer = a.mastery().pick(letters);
        const QString letter = initials[size_t(answer)].letter;
        // From level 2 the look-alikes of the answer come first, then any others.
        std::vector<int> pool;
        if (level >= 2) {
            for (const QStringList& group : kLookalikes) {
                if (!group.contains(letter)) continue;
                for (const QString& l : group)
                    for (int k = 0; k < int(initials.size()); ++k)
                        if (initials[size_t(k)].letter == l && k != answer &&
                            std::find(pool.begin(), pool.end(), k) == pool.end())
                            pool.push_back(k);
            }
            std::shuffle(pool.begin(), pool.end(), rng);
        }
        std::vector<int> rest;
        for (int k = 0; k < int(initials.size()); ++k)
            if (k != answer && std::find(pool.begin(), pool.end(), k) == pool.end()) rest.push_back(k);
        std::shuffle(rest.begin(), rest.end(), rng);
        pool.insert(pool.end(), rest.begin(), rest.end());
        std::vector<int> shown{answer};
        shown.insert(shown.end(), pool.begin(), pool.begin() + std::min<int>(count - 1, int(pool.size())));
        std::shuffle(shown.begin(), shown.end(), rng);

        yw::Question q;
        const yw::Initial& i = initials[size_t(answer)];
        q.prompt = {kit::zh(QStringLiteral("听一听，是哪个声母？"),
                            QStringLiteral("tīng yi tīng, shì nǎ gè shēng mǔ?")),
                    kit::zhPinyin(i.carrier)};
        for (int k : shown) {
            const QString l = initials[size_t(k)].letter;
            q.choices.push_back({{}, {}, [l](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, l); }});
            q.names << l;
        }
        q.answer = int(std::find(shown.begin(), shown.end(), answer) - shown.begin());
        q.afterRight = {kit::zhPinyin(i.carrier), kit::zh(i.word, i.wordPinyin)};
        q.item = i.letter;
        return q;
    }

    void game() {
        yw::openGame(
            a, [this] { home(); }, [this](int level, std::mt19937& rng) { return question(level, rng); });
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_cxsm) {
    kit::runActivity(kInfo, [](kit::Activity& a) { yw::runOnTable<Cxsm>(a, yw::loadInitials); });
}
