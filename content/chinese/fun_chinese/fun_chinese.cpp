// SPDX-License-Identifier: GPL-3.0-or-later
// 趣味语文: games on what the other activities teach — pick the character for a picture, match a
// character with its pinyin, find the stroke a character is missing — each with levels that grow.
#include <QTimer>

#include <kit/kit.h>

#include "activity_info.h"
#include "games.h"
#include "rules.h"
#include "stroke_view.h"
#include "tables.h"
#include "ui.h"

namespace {

const QColor kGap{0xFF, 0xD9, 0xB3};

int choicesFor(int level) { return level <= 1 ? 3 : level == 2 ? 4 : 6; }

struct Qwyw {
    kit::Activity& a;
    std::vector<yw::HanziCard> first;  // 学汉字上: the early levels stay here
    std::vector<yw::HanziCard> all;    // 上 and 下
    yw::StrokeBook book;
    kit::NoRepeat pick;

    const std::vector<yw::HanziCard>& deck(int level) const { return level <= 1 ? first : all; }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        struct Game {
            const char* picture;
            const char* caption;
            void (Qwyw::*start)();
        };
        const Game games[] = {{"framed-picture", "看图选字", &Qwyw::pictureGame},
                              {"speaking-head", "字音配对", &Qwyw::pinyinGame},
                              {"pencil", "找笔画", &Qwyw::strokeGame}};
        for (int g = 0; g < 3; ++g) {
            auto* b = new kit::PictureButton(QString::fromLatin1(games[g].picture),
                                             QString::fromUtf8(games[g].caption), page);
            b->setColor(kit::style::bright(g * 2 + 1));
            b->setGeometry(40 + g * 280, 60, 260, 380);
            QObject::connect(b, &kit::PictureButton::clicked, page,
                             [this, start = games[g].start] { (this->*start)(); });
        }
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("选一个游戏吧！"), QStringLiteral("xuǎn yí gè yóu xì ba!"))});
    }

    // Each game keeps its own level, under its name in the declaration (看图选字, 字和拼音, 找缺的笔画).
    void play(int game, yw::MakeQuestion make) {
        a.setBackAction([this] { home(); });
        a.setPage(new yw::QuizPage(a, std::move(make), 10, activity::kLevels,
                                   QString::fromUtf8(activity::kGames[game])));
    }

    static yw::Paint hanziPaint(const QString& hanzi) {
        return [hanzi](QPainter& p, const QRectF& r) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRoundedRect(r, 12, 12);
            kit::style::drawTianGrid(p, r.adjusted(6, 6, -6, -6));
            yw::drawHanzi(p, r, hanzi, kit::style::kInk);
        };
    }

    // 看图选字: a picture, and the character it shows among others.
    void pictureGame() {
        play(0, [this](int level, std::mt19937& rng) {
            std::vector<const yw::HanziCard*> cards;
            for (const auto& c : deck(level))
                if (!c.picture.isEmpty()) cards.push_back(&c);
            QStringList hanzi;
            for (const auto* c : cards) hanzi << c->hanzi;
            const int answer = a.mastery().pick(hanzi);
            // Cards that share a picture (日 and 晴 both show the sun) never stand side by side, nor
            // does the picture of 玉米 with 米.
            const auto shown = yw::pictureChoices(cards, answer, choicesFor(level), rng);
            yw::Question q;
            const yw::HanziCard& c = *cards[size_t(answer)];
            q.prompt = {
                kit::zh(QStringLiteral("看图，选出对的字。"), QStringLiteral("kàn tú, xuǎn chū duì de zì."))};
            q.show = [picture = c.picture](QPainter& p, const QRectF& r) {
                const int side = int(r.height() - 10);
                p.drawPixmap(QPointF(r.center().x() - side / 2.0, r.top() + 5), kit::picture(picture, side));
            };
            for (int k : shown) {
                q.choices.push_back({{}, {}, hanziPaint(cards[size_t(k)]->hanzi)});
                q.names << cards[size_t(k)]->hanzi;
            }
            q.answer = int(std::find(shown.begin(), shown.end(), answer) - shown.begin());
            q.afterRight = {kit::zh(c.hanzi, c.pinyin), kit::zh(c.words[0], c.wordPinyin[0])};
            q.item = c.hanzi;
            return q;
        });
    }

    // 字音配对: a character, and its pinyin among others.
    void pinyinGame() {
        play(1, [this](int level, std::mt19937& rng) {
            const auto& cards = deck(level);
            QStringList hanzi;
            for (const auto& c : cards) hanzi << c.hanzi;
            const int answer = a.mastery().pick(hanzi);
            const auto shown = yw::pickChoices(answer, int(cards.size()), choicesFor(level), rng,
                                               [&](int k) { return cards[size_t(k)].pinyin; });
            yw::Question q;
            const yw::HanziCard& c = cards[size_t(answer)];
            q.prompt = {kit::zh(QStringLiteral("这个字怎么读？选出它的拼音。"),
                                QStringLiteral("zhè gè zì zěn me dú? xuǎn chū tā de pīn yīn."))};
            q.show = [hanzi = c.hanzi](QPainter& p, const QRectF& r) {
                const qreal side = r.height() - 10;
                hanziPaint(hanzi)(p, QRectF(r.center().x() - side / 2, r.top() + 5, side, side));
            };
            for (int k : shown) {
                const QString pinyin = cards[size_t(k)].pinyin;
                q.choices.push_back(
                    {{}, {}, [pinyin](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, pinyin); }});
                q.names << pinyin;
            }
            q.answer = int(std::find(shown.begin(), shown.end(), answer) - shown.begin());
            q.afterRight = {kit::zh(c.hanzi, c.pinyin), kit::zh(c.words[0], c.wordPinyin[0])};
            q.item = c.hanzi;
            return q;
        });
    }

    // 找笔画: a character with one stroke left out as a pale gap, and strokes of the character to
    // choose from, each drawn where it sits in the character's square.
    void strokeGame() {
        play(2, [this](int level, std::mt19937& rng) {
            const int fewest = level <= 1 ? 3 : level == 2 ? 4 : 6;
            const int most = level <= 1 ? 5 : level == 2 ? 8 : 30;
            const int count = level >= 3 ? 4 : 3;
            const auto& cards = deck(level);
            yw::Character ch;
            for (int tries = 0; tries < 200; ++tries) {
                auto c = book.character(cards[size_t(pick.pick(int(cards.size())))].hanzi);
                if (c && c->strokeCount() >= std::max(fewest, count) && c->strokeCount() <= most) {
                    ch = *c;
                    break;
                }
            }
            if (ch.strokeCount() == 0) ch = *book.character(QStringLiteral("我"));
            const int missing = std::uniform_int_distribution<int>(0, ch.strokeCount() - 1)(rng);
            const auto shown = yw::pickChoices(missing, ch.strokeCount(), count, rng);
            yw::Question q;
            q.prompt = {
                kit::zh(QStringLiteral("这个字少了哪一笔？"), QStringLiteral("zhè gè zì shǎo le nǎ yì bǐ?"))};
            q.show = [ch, missing](QPainter& p, const QRectF& r) {
                const qreal side = r.height() - 10;
                const QRectF square(r.center().x() - side / 2, r.top() + 5, side, side);
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRect(square);
                kit::style::drawTianGrid(p, square);
                p.save();
                p.setTransform(yw::boxToWidget(square.topLeft(), side), true);
                for (int k = 0; k < ch.strokeCount(); ++k) {
                    p.setBrush(k == missing ? kGap : kit::style::kInk);
                    p.drawPath(ch.outlines[size_t(k)]);
                }
                p.restore();
            };
            for (int k : shown) {
                const QPainterPath outline = ch.outlines[size_t(k)];
                // A screen reader names a stroke by its place in the character.
                q.names << QString::fromUtf8("第%1笔").arg(k + 1);
                q.choices.push_back({{}, {}, [outline](QPainter& p, const QRectF& r) {
                                         p.setPen(Qt::NoPen);
                                         p.setBrush(Qt::white);
                                         p.drawRect(r);
                                         kit::style::drawTianGrid(p, r);
                                         p.save();
                                         p.setTransform(yw::boxToWidget(r.topLeft(), r.width()), true);
                                         p.setBrush(kit::style::kInk);
                                         p.drawPath(outline);
                                         p.restore();
                                     }});
            }
            q.answer = int(std::find(shown.begin(), shown.end(), missing) - shown.begin());
            for (const auto& c : all)
                if (c.hanzi == ch.hanzi) q.afterRight = {kit::zh(c.hanzi, c.pinyin)};
            return q;
        });
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_qwyw) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto first = yw::loadHanzi(QStringLiteral("hanzi_shang.tsv"), &error);
        auto second = first ? yw::loadHanzi(QStringLiteral("hanzi_xia.tsv"), &error) : std::nullopt;
        auto book = second ? yw::StrokeBook::load(&error) : std::nullopt;
        if (!book) {
            a.fail(error);
            return;
        }
        std::vector<yw::HanziCard> all = *first;
        all.insert(all.end(), second->begin(), second->end());
        auto* state = new Qwyw{a, std::move(*first), std::move(all), std::move(*book), kit::NoRepeat()};
        QObject::connect(&a, &QObject::destroyed, [state] { delete state; });
        state->home();
    });
}
