// SPDX-License-Identifier: GPL-3.0-or-later
// 初学韵母: the 24 finals and the 16 whole syllables. Each one big on the four-line grid with its four
// tones to see and hear (ā á ǎ à) and the shape of each tone's pitch; then a tone game: hear a
// syllable, pick its tone mark.
#include <QTimer>

#include <kit/kit.h>

#include "activity_info.h"
#include "rules.h"
#include "tables.h"
#include "ui.h"

namespace {

const char* const kToneNames[] = {"", "第一声", "第二声", "第三声", "第四声"};
const char* const kToneNamesPinyin[] = {"", "dì yī shēng", "dì èr shēng", "dì sān shēng", "dì sì shēng"};

// Syllables for the tone game besides the finals themselves: common ones with all four tones.
const char* const kGameSyllables[] = {"ma",   "ba",  "da",  "yi",  "wu", "yu",
                                      "tang", "hua", "shi", "mao", "tu", "bi"};

struct Cxym {
    kit::Activity& a;
    std::vector<yw::Final> finals;
    kit::NoRepeat pick{};

    kit::Speech tones(const yw::Final& f) const {
        kit::Speech s;
        for (int t = 1; t <= 4; ++t) s.push_back(kit::zhPinyin(yw::withTone(f.voiced, t)));
        return s;
    }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        auto* labels = new yw::Canvas(
            [](QPainter& p, const QRectF& r) {
                yw::drawText(p, QRectF(r.left() + 44, 2, 300, 28), QStringLiteral("韵母"), 22,
                             kit::style::kInk, Qt::AlignLeft | Qt::AlignVCenter, true);
                yw::drawText(p, QRectF(r.left() + 44, 268, 300, 28), QStringLiteral("整体认读音节"), 22,
                             kit::style::kInk, Qt::AlignLeft | Qt::AlignVCenter, true);
            },
            page);
        labels->setGeometry(0, 0, kit::kStageSize.width(), 300);
        auto* top = new yw::TileGrid(8, page);
        top->setGeometry(40, 30, 820, 234);
        auto* bottom = new yw::TileGrid(8, page);
        bottom->setGeometry(40, 298, 820, 156);
        for (int k = 0; k < int(finals.size()); ++k) {
            const QString text = finals[size_t(k)].final;
            auto* grid = finals[size_t(k)].wholeSyllable() ? bottom : top;
            grid->add({}, {}, [text](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, text); })
                ->setAccessibleName(text);
        }
        const int firstWhole = top->count();
        QObject::connect(top, &yw::TileGrid::clicked, page, [this](int i) { detail(i); });
        QObject::connect(bottom, &yw::TileGrid::clicked, page,
                         [this, firstWhole](int i) { detail(firstWhole + i); });
        auto* play = new kit::PictureButton(QStringLiteral("ear"), QStringLiteral("声调游戏"), page);
        play->setGeometry(kit::kStageSize.width() / 2 - 130, 462, 260, 104);
        QObject::connect(play, &kit::PictureButton::clicked, page, [this] { game(); });
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("点一点韵母，听一听四个声调。"),
                            QStringLiteral("diǎn yi diǎn yùn mǔ, tīng yi tīng sì gè shēng diào."))});
    }

    void detail(int index) {
        a.setBackAction([this] { home(); });
        const yw::Final& f = finals[size_t(index)];
        auto* page = new QWidget;
        auto* big = new kit::PictureButton({}, {}, page);
        big->setColor(kit::style::kPaper);
        big->setPainter([text = f.final, group = f.group](QPainter& p, const QRectF& r) {
            yw::drawPinyin(p, r.adjusted(-30, 16, 30, -6), text, kit::style::kInk);
            p.setFont(kit::style::font(24, true));
            p.setPen(kit::style::kAccent);
            p.drawText(r.adjusted(-14, -12, 14, 0), Qt::AlignRight | Qt::AlignTop, group);
        });
        big->setGeometry(30, 14, 520, 300);
        QObject::connect(big, &kit::PictureButton::clicked, page, [this] { a.listenAgain(); });

        for (int t = 1; t <= 4; ++t) {
            // ong is shown in the syllable it is heard in (hōng), so that what is seen is what is heard.
            const QString marked = yw::withTone(f.final == QLatin1String("ong") ? f.voiced : f.final, t);
            auto* tone = new yw::FaceButton(
                [marked, t](QPainter& p, const QRectF& r) {
                    yw::drawPinyinCard(p, QRectF(r.left(), r.top(), r.width(), r.height() * 0.5), marked);
                    yw::drawToneShape(
                        p,
                        QRectF(r.left() + 12, r.top() + r.height() * 0.56, r.width() - 24, r.height() * 0.22),
                        t, kit::style::kInk);
                    yw::drawText(
                        p, QRectF(r.left(), r.bottom() - r.height() * 0.16, r.width(), r.height() * 0.16),
                        QString::fromUtf8(kToneNames[t]), 24, kit::style::kInk, Qt::AlignCenter, true);
                },
                page);
            tone->setColor(kit::style::bright(t));
            tone->setGeometry(30 + (t - 1) * 132, 324, 124, 236);
            QObject::connect(tone, &kit::PictureButton::clicked, page, [voiced = f.voiced, t] {
                kit::voice().say(kit::zhPinyin(yw::withTone(voiced, t)));
            });
        }
        auto* listen =
            new kit::PictureButton(QStringLiteral("speaker-high-volume"), QStringLiteral("读一读"), page);
        listen->setGeometry(580, 14, 140, 140);
        QObject::connect(listen, &kit::PictureButton::clicked, page, [this] { a.listenAgain(); });
        auto* play = new kit::PictureButton(QStringLiteral("ear"), QStringLiteral("声调游戏"), page);
        play->setGeometry(730, 14, 140, 140);
        QObject::connect(play, &kit::PictureButton::clicked, page, [this] { game(); });
        yw::addNeighbourButtons(page, {580, 200, 290, 110}, {580, 330, 290, 110}, index, int(finals.size()),
                                [this](int i) { detail(i); });
        a.setPage(page);
        a.instruct(tones(f));
    }

    yw::Question question(int level, std::mt19937& /*rng*/) {
        // The syllables: those the finals are read with, and some common ones.
        QStringList pool;
        for (const auto& f : finals)
            if (!pool.contains(f.voiced)) pool << f.voiced;
        for (const char* s : kGameSyllables)
            if (!pool.contains(QString::fromLatin1(s))) pool << QString::fromLatin1(s);
        const QString syllable = pool[pick.pick(int(pool.size()))];
        // The tone the child hears most often wrong comes back more often (mastery.h).
        const QStringList tones{QString::fromUtf8(kToneNames[1]), QString::fromUtf8(kToneNames[2]),
                                QString::fromUtf8(kToneNames[3]), QString::fromUtf8(kToneNames[4])};
        const int tone = a.mastery().pick(tones) + 1;
        // Level 1 sets two far-apart tones side by side (level against falling, rising against
        // dipping); later levels offer all four.
        std::vector<int> offered;
        if (level <= 1)
            offered = tone == 1 || tone == 4 ? std::vector<int>{1, 4} : std::vector<int>{2, 3};
        else
            offered = {1, 2, 3, 4};
        yw::Question q;
        const QString spoken = yw::withTone(syllable, tone);
        q.prompt = {
            kit::zh(QStringLiteral("听一听，是第几声？"), QStringLiteral("tīng yi tīng, shì dì jǐ shēng?")),
            kit::zhPinyin(spoken)};
        for (int t : offered) {
            const QString marked = yw::withTone(syllable, t);
            q.choices.push_back(
                {{}, QString::fromUtf8(kToneNames[t]), [marked, t](QPainter& p, const QRectF& r) {
                     yw::drawPinyinCard(p, QRectF(r.left() - 20, r.top(), r.width() + 40, r.height() * 0.7),
                                        marked);
                     yw::drawToneShape(p,
                                       QRectF(r.left() + r.width() * 0.25, r.top() + r.height() * 0.76,
                                              r.width() * 0.5, r.height() * 0.22),
                                       t, kit::style::kInk);
                 }});
        }
        q.answer = int(std::find(offered.begin(), offered.end(), tone) - offered.begin());
        q.item = tones[tone - 1];
        q.afterRight = {kit::zhPinyin(spoken), kit::zh(QString::fromUtf8(kToneNames[tone]),
                                                       QString::fromUtf8(kToneNamesPinyin[tone]))};
        return q;
    }

    void game() {
        yw::openGame(
            a, [this] { home(); }, [this](int level, std::mt19937& rng) { return question(level, rng); });
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_cxym) {
    kit::runActivity(kInfo, [](kit::Activity& a) { yw::runOnTable<Cxym>(a, yw::loadFinals); });
}
