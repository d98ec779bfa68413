// SPDX-License-Identifier: GPL-3.0-or-later
// 快乐拼音: put an initial, a final and a tone together and hear the syllable (finals that make no
// syllable with the chosen initial step aside); and a picture game: see 🐟, build yú from its parts.
#include <QTimer>
#include <algorithm>

#include <kit/kit.h>

#include "activity_info.h"
#include "rules.h"
#include "tables.h"
#include "ui.h"

namespace {

// The tones as a screen reader names their tiles.
const char* const kToneNames[] = {"第一声", "第二声", "第三声", "第四声"};

const QColor kAside{0xE4, 0xDE, 0xD6};

struct Klpy {
    kit::Activity& a;
    std::vector<yw::Initial> initials;
    std::vector<yw::Final> finals;  // the 24 finals (whole syllables left out)
    QStringList syllables;
    std::vector<yw::PinyinPicture> pictures;
    kit::NoRepeat pick;

    bool valid(const QString& initial, const QString& final) const {
        return syllables.contains(yw::composeSyllable(initial, final));
    }

    QString voicedFinal(const QString& final) const {
        for (const auto& f : finals)
            if (f.final == final) return f.voiced;
        return final;
    }

    QString carrier(const QString& initial) const {
        for (const auto& i : initials)
            if (i.letter == initial) return i.carrier;
        return {};
    }

    // How a teacher spells it out: the initial, the final, then the whole syllable ("b – ā – bā").
    kit::Speech spelled(const QString& initial, const QString& final, int tone) const {
        kit::Speech s;
        if (!initial.isEmpty()) s.push_back(kit::zhPinyin(carrier(initial)));
        s.push_back(kit::zhPinyin(yw::withTone(voicedFinal(final), tone)));
        s.push_back(kit::zhPinyin(yw::withTone(yw::composeSyllable(initial, final), tone)));
        return s;
    }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        auto* build = new kit::PictureButton(QStringLiteral("puzzle-piece"), QStringLiteral("拼一拼"), page);
        build->setGeometry(90, 80, 340, 380);
        QObject::connect(build, &kit::PictureButton::clicked, page, [this] { builder(); });
        auto* game = new kit::PictureButton(QStringLiteral("fish"), QStringLiteral("看图拼音"), page);
        game->setGeometry(470, 80, 340, 380);
        game->setColor(kit::style::bright(3));
        QObject::connect(game, &kit::PictureButton::clicked, page, [this] { pictureGame(); });
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("拼一拼，还是看图拼音？"),
                            QStringLiteral("pīn yi pīn, hái shì kàn tú pīn yīn?"))});
    }

    void builder() {
        a.setBackAction([this] { home(); });
        struct Choice {
            int initial = -1, final = -1, tone = 0;
        };
        auto choice = std::make_shared<Choice>();
        auto* page = new QWidget;
        auto* result = new yw::FaceButton({}, page);
        result->setColor(kit::style::kPaper);
        result->setGeometry(30, 6, 560, 156);
        auto* spell =
            new kit::PictureButton(QStringLiteral("speaker-high-volume"), QStringLiteral("拼读"), page);
        spell->setGeometry(600, 6, 270, 156);
        auto* initialGrid = new yw::TileGrid(12, page);
        initialGrid->setGeometry(30, 168, 840, 136);
        auto* finalGrid = new yw::TileGrid(12, page);
        finalGrid->setGeometry(30, 306, 840, 136);
        auto* toneGrid = new yw::TileGrid(4, page);
        toneGrid->setGeometry(130, 446, 640, 118);
        for (const auto& i : initials)
            initialGrid
                ->add({}, {}, [l = i.letter](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, l); })
                ->setAccessibleName(i.letter);
        for (const auto& f : finals)
            finalGrid
                ->add({}, {}, [l = f.final](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, l); })
                ->setAccessibleName(f.final);
        for (int t = 1; t <= 4; ++t)
            toneGrid
                ->add({}, {},
                      [t](QPainter& p, const QRectF& r) {
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          p.drawRoundedRect(r, 10, 10);
                          yw::drawToneShape(p,
                                            r.adjusted(r.width() * 0.2, r.height() * 0.2, -r.width() * 0.2,
                                                       -r.height() * 0.2),
                                            t, kit::style::kInk);
                      })
                ->setAccessibleName(QString::fromUtf8(kToneNames[t - 1]));

        auto refresh = [=, this] {
            const QString initial =
                choice->initial >= 0 ? initials[size_t(choice->initial)].letter : QString();
            for (int k = 0; k < initialGrid->count(); ++k)
                initialGrid->tile(k)->setSelected(k == choice->initial);
            for (int k = 0; k < finalGrid->count(); ++k) {
                const bool fits = valid(initial, finals[size_t(k)].final);
                finalGrid->tile(k)->setEnabled(fits);
                finalGrid->tile(k)->setColor(fits ? kit::style::bright(k) : kAside);
                finalGrid->tile(k)->setSelected(k == choice->final);
            }
            for (int t = 0; t < 4; ++t) toneGrid->tile(t)->setSelected(t + 1 == choice->tone);
            QString shown;
            if (choice->final >= 0) {
                const QString syllable = yw::composeSyllable(initial, finals[size_t(choice->final)].final);
                shown = choice->tone ? yw::withTone(syllable, choice->tone) : syllable;
            } else {
                shown = initial;
            }
            result->setFacePaint([shown](QPainter& p, const QRectF& r) {
                if (shown.isEmpty()) {
                    yw::drawText(p, r, QStringLiteral("声母 ＋ 韵母 ＋ 声调"), 36, QColor(0xB0, 0xA4, 0x98),
                                 Qt::AlignCenter, true);
                    return;
                }
                yw::drawPinyin(p, r.adjusted(40, 4, -40, -4), shown, kit::style::kInk);
            });
        };
        auto sayIt = [=, this] {
            if (choice->final < 0 || !choice->tone) return;
            const QString initial =
                choice->initial >= 0 ? initials[size_t(choice->initial)].letter : QString();
            a.instruct(spelled(initial, finals[size_t(choice->final)].final, choice->tone));
        };
        QObject::connect(initialGrid, &yw::TileGrid::clicked, page, [=, this](int k) {
            choice->initial = choice->initial == k ? -1 : k;
            const QString initial =
                choice->initial >= 0 ? initials[size_t(choice->initial)].letter : QString();
            if (choice->final >= 0 && !valid(initial, finals[size_t(choice->final)].final))
                choice->final = -1;
            if (choice->initial >= 0) kit::voice().say(kit::zhPinyin(initials[size_t(k)].carrier));
            refresh();
            sayIt();
        });
        QObject::connect(finalGrid, &yw::TileGrid::clicked, page, [=, this](int k) {
            choice->final = k;
            if (!choice->tone) choice->tone = 1;
            refresh();
            sayIt();
        });
        QObject::connect(toneGrid, &yw::TileGrid::clicked, page, [=](int t) {
            choice->tone = t + 1;
            refresh();
            sayIt();
        });
        QObject::connect(spell, &kit::PictureButton::clicked, page, sayIt);
        QObject::connect(result, &kit::PictureButton::clicked, page, sayIt);
        refresh();
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("选声母、韵母和声调，拼出一个音节。"),
                            QStringLiteral("xuǎn shēng mǔ, yùn mǔ hé shēng diào, pīn chū yí gè yīn jié."))});
    }

    // One picture of the game: the child picks its initial, final and tone among a few of each.
    void pictureGame() {
        a.setBackAction([this] { home(); });
        auto round = std::make_shared<kit::Round>(8);
        showPicture(round);
    }

    void showPicture(std::shared_ptr<kit::Round> round) {
        const int level = a.progress().level();
        const int offered = level <= 1 ? 3 : level == 2 ? 4 : 5;
        std::mt19937& rng = pick.rng();
        // The pictures whose syllable the child spells wrong come back more often (mastery.h).
        QStringList names;
        for (const auto& p : pictures) names << p.hanzi;
        const yw::PinyinPicture item = pictures[size_t(std::max(0, a.mastery().pick(names)))];

        auto* page = new QWidget;
        auto* picture = new kit::PictureButton(item.picture, item.hanzi, page);
        picture->setColor(kit::style::kSoft);
        picture->setGeometry(30, 10, 260, 300);
        QObject::connect(picture, &kit::PictureButton::clicked, page,
                         [item] { kit::voice().say(kit::zh(item.hanzi, item.pinyin)); });
        struct Progress {
            bool initial, final, tone, missed = false, finished = false;
        };
        auto state = std::make_shared<Progress>(Progress{item.initial.isEmpty(), false, false});
        auto* built = new yw::FaceButton({}, page);
        built->setColor(kit::style::kPaper);
        built->setGeometry(30, 320, 260, 150);
        auto showSlots = [built, state, item] {
            built->setFacePaint([state, item](QPainter& p, const QRectF& r) {
                if (!state->final || !state->tone) {
                    const QString parts =
                        (state->initial && !item.initial.isEmpty() ? item.initial : QString()) +
                        (state->final ? item.final : QString());
                    if (parts.isEmpty()) {
                        yw::drawText(p, r, QStringLiteral("？"), 60, QColor(0xB0, 0xA4, 0x98),
                                     Qt::AlignCenter, true);
                        return;
                    }
                    yw::drawPinyin(p, r.adjusted(6, 0, -6, 0), parts, kit::style::kInk);
                    return;
                }
                yw::drawPinyin(p, r.adjusted(6, 0, -6, 0), item.pinyin, kit::style::kGood);
            });
        };
        showSlots();

        // The three rows of parts, each with the right one among others.
        auto row = [&](int top, const QStringList& options, int answer, auto done, bool tones) {
            auto* grid = new yw::TileGrid(tones ? 4 : offered, page);
            grid->setGeometry(320, top, 550, 150);
            for (const QString& o : options) {
                if (tones) {
                    const int t = o.toInt();
                    grid->add({}, {},
                              [t](QPainter& p, const QRectF& r) {
                                  p.setPen(Qt::NoPen);
                                  p.setBrush(Qt::white);
                                  p.drawRoundedRect(r, 10, 10);
                                  yw::drawToneShape(p,
                                                    r.adjusted(r.width() * 0.18, r.height() * 0.22,
                                                               -r.width() * 0.18, -r.height() * 0.22),
                                                    t, kit::style::kInk);
                              })
                        ->setAccessibleName(QString::fromUtf8(kToneNames[t - 1]));
                } else {
                    grid->add({}, {}, [o](QPainter& p, const QRectF& r) { yw::drawPinyinCard(p, r, o); })
                        ->setAccessibleName(o);
                }
            }
            QObject::connect(grid, &yw::TileGrid::clicked, page, [=, this](int k) {
                if (state->finished) return;
                if (k != answer) {
                    state->missed = true;
                    a.encourage(grid->tile(k));
                    return;
                }
                grid->tile(k)->setSelected(true);
                kit::playCue(kit::Cue::Pop);
                done();
            });
            return grid;
        };
        auto finishIfDone = [=, this] {
            showSlots();
            if (!(state->initial && state->final && state->tone)) return;
            // A right part touched again while the picture is praised must not count it twice.
            if (state->finished) return;
            state->finished = true;
            if (state->missed) round->answer(false);
            round->answer(true);
            a.mastery().record(item.hanzi, !state->missed);
            a.celebrate(built);
            // Said whole after the praise (the voice queues it), and the next question waits for its
            // end: a fixed 2.3 s took the page, and the name with it, while a long praise still sounded.
            kit::SpeechJob* name =
                kit::voice().say(kit::zh(item.hanzi, item.pinyin), built, kit::Voice::Turn::Whole);
            auto goOn = [this, round] {
                if (!round->done()) {
                    showPicture(round);
                    return;
                }
                a.addStars(round->stars());
                if (round->levelUp() && a.progress().level() < activity::kLevels)
                    a.setLevel(a.progress().level() + 1);
                a.roundFinished(round->stars(), &a, [this] { pictureGame(); });
            };
            auto afterName = [built, goOn] { QTimer::singleShot(400, built, goOn); };
            QObject::connect(name, &kit::SpeechJob::finished, built, afterName);
            QObject::connect(name, &kit::SpeechJob::cut, built, afterName);
        };

        auto others = [&](const QStringList& all, const QString& right, int count) {
            QStringList pool = all;
            pool.removeAll(right);
            std::shuffle(pool.begin(), pool.end(), rng);
            QStringList out = pool.mid(0, count - 1);
            out.insert(std::uniform_int_distribution<int>(0, int(out.size()))(rng), right);
            return out;
        };
        int top = 10;
        if (!item.initial.isEmpty()) {
            QStringList letters;
            for (const auto& i : initials)
                if (valid(i.letter, item.final) && i.letter != item.initial) letters << i.letter;
            const QStringList options = others(letters << item.initial, item.initial, offered);
            row(
                top, options, int(options.indexOf(item.initial)),
                [=] {
                    state->initial = true;
                    finishIfDone();
                },
                false);
            top += 160;
        }
        // No other final may spell the same syllable with this initial (y + un and y + ün both give yun).
        const QString target = yw::composeSyllable(item.initial, item.final);
        QStringList finalNames;
        for (const auto& f : finals)
            if (f.final == item.final || yw::composeSyllable(item.initial, f.final) != target)
                finalNames << f.final;
        const QStringList finalOptions = others(finalNames, item.final, offered);
        row(
            top, finalOptions, int(finalOptions.indexOf(item.final)),
            [=] {
                state->final = true;
                finishIfDone();
            },
            false);
        top += 160;
        row(
            top, {"1", "2", "3", "4"}, item.tone - 1,
            [=] {
                state->tone = true;
                finishIfDone();
            },
            true);

        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("这是什么？拼一拼它的音节。"),
                            QStringLiteral("zhè shì shén me? pīn yi pīn tā de yīn jié.")),
                    kit::zh(item.hanzi, item.pinyin)});
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_klpy) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto initials = yw::loadInitials(&error);
        auto finals = initials ? yw::loadFinals(&error) : std::nullopt;
        auto syllables = finals ? yw::loadSyllables(&error) : std::nullopt;
        auto pictures = syllables ? yw::loadPinyinPictures(&error) : std::nullopt;
        if (!pictures) {
            a.fail(error);
            return;
        }
        std::vector<yw::Final> plain;
        for (const auto& f : *finals)
            if (!f.wholeSyllable()) plain.push_back(f);
        auto* state = new Klpy{a,
                               std::move(*initials),
                               std::move(plain),
                               std::move(*syllables),
                               std::move(*pictures),
                               kit::NoRepeat()};
        QObject::connect(&a, &QObject::destroyed, [state] { delete state; });
        state->home();
    });
}
