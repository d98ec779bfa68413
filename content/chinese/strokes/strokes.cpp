// SPDX-License-Identifier: GPL-3.0-or-later
// 认识笔画: the basic strokes by the names schools use. Each is shown alone, then animated being
// written inside a character that has it; the child traces it and hears whether its direction and
// shape were right.
#include <QJsonArray>
#include <QTimer>

#include <kit/kit.h>

#include "activity_info.h"
#include "games.h"
#include "stroke_view.h"
#include "tables.h"
#include "ui.h"

namespace {

struct Rsbh {
    kit::Activity& a;
    std::vector<yw::StrokeKind> kinds;
    std::vector<yw::Character> examples;  // the example character of each kind

    kit::Speech reading(const yw::StrokeKind& k) const {
        return {kit::zh(k.name, k.pinyin),
                kit::zh(QStringLiteral("%1字的第%2笔").arg(k.example).arg(k.stroke + 1),
                        QStringLiteral("%1 zì de dì %2 bǐ").arg(k.examplePinyin, numberPinyin(k.stroke + 1))),
                kit::zh(k.name, k.pinyin)};
    }

    static QString numberPinyin(int n) {
        static const char* const kNumbers[] = {"líng", "yī", "èr", "sān", "sì", "wǔ",
                                               "liù",  "qī", "bā", "jiǔ", "shí"};
        return QString::fromUtf8(kNumbers[std::clamp(n, 0, 10)]);
    }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        auto* grid = new yw::TileGrid(7, page);
        grid->setGeometry(40, 8, 820, 416);
        for (size_t k = 0; k < kinds.size(); ++k) {
            const QPainterPath outline = examples[k].outlines[size_t(kinds[k].stroke)];
            const QString name = kinds[k].name;
            grid->add({}, {},
                      [outline, name](QPainter& p, const QRectF& r) {
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          p.drawRoundedRect(r, 10, 10);
                          yw::drawStrokeAlone(
                              p, QRectF(r.left() + 6, r.top() + 4, r.width() - 12, r.height() * 0.62),
                              outline, kit::style::kInk);
                          yw::drawText(
                              p, QRectF(r.left(), r.top() + r.height() * 0.66, r.width(), r.height() * 0.34),
                              name, 22, kit::style::kInk, Qt::AlignCenter, true);
                      })
                ->setAccessibleName(name);
        }
        QObject::connect(grid, &yw::TileGrid::clicked, page, [this](int i) { detail(i); });
        auto* play = new kit::PictureButton({}, QStringLiteral("认一认"), page);
        play->setColor(kit::style::bright(4).lighter(130));
        play->setGeometry(330, 432, 240, 104);
        QObject::connect(play, &kit::PictureButton::clicked, page, [this] { game(); });
        a.setPage(page);
        a.instruct(
            {kit::zh(QStringLiteral("点一点，认识笔画。"), QStringLiteral("diǎn yi diǎn, rèn shi bǐ huà."))});
    }

    // 认笔画: a stroke's name is said, the child finds the stroke; strokes it misses come back.
    void game() {
        a.setBackAction([this] { home(); });
        a.setPage(new yw::QuizPage(
            a,
            [this](int level, std::mt19937& rng) {
                return yw::strokeQuestion(kinds, examples, level, a.mastery(), rng);
            },
            8, activity::kLevels));
    }

    // Remembers that the stroke `name` has been traced right; false when it had been already.
    bool markTraced(const QString& name) {
        QJsonArray traced = a.progress().extra().value(QStringLiteral("traced")).toArray();
        if (traced.contains(name)) return false;
        traced.append(name);
        a.progress().extra()[QStringLiteral("traced")] = traced;
        a.progress().save();
        return true;
    }

    void detail(int index) {
        a.setBackAction([this] { home(); });
        const yw::StrokeKind& k = kinds[size_t(index)];
        auto* page = new QWidget;
        auto* view = new yw::StrokeView(page);
        view->setGeometry(30, 14, 400, 400);
        view->setCharacter(examples[size_t(index)]);
        view->setFocusStrokes(k.stroke, k.stroke);
        view->setHighlight(k.stroke);

        const QPainterPath outline = examples[size_t(index)].outlines[size_t(k.stroke)];
        auto* name = new yw::FaceButton(
            [k, outline](QPainter& p, const QRectF& r) {
                p.setPen(Qt::NoPen);
                p.setBrush(Qt::white);
                p.drawRoundedRect(QRectF(r.left(), r.top(), r.height(), r.height()), 12, 12);
                yw::drawStrokeAlone(p, QRectF(r.left() + 8, r.top() + 8, r.height() - 16, r.height() - 16),
                                    outline, kit::style::kAccent);
                const QStringList syllables = k.pinyin.split(QLatin1Char(' '));
                const int size = k.name.size() > 3 ? 40 : 52;
                kit::style::drawRuby(p, QPointF(r.left() + r.height() + 20, r.top() + 8), k.name, syllables,
                                     size);
                yw::drawText(
                    p, QRectF(r.left() + r.height() + 20, r.bottom() - 40, r.width() - r.height() - 20, 40),
                    QStringLiteral("“%1”字的第%2笔").arg(k.example).arg(k.stroke + 1), 26, kit::style::kInk,
                    Qt::AlignLeft | Qt::AlignVCenter);
            },
            page);
        name->setColor(kit::style::kSoft);
        name->setGeometry(450, 14, 420, 190);
        QObject::connect(name, &kit::PictureButton::clicked, page, [this] { a.listenAgain(); });

        auto* status = new yw::Canvas({}, page);
        status->setGeometry(450, 214, 420, 80);

        auto* watch = new kit::PictureButton({}, QStringLiteral("看一看"), page);
        watch->setGeometry(450, 300, 205, 110);
        QObject::connect(watch, &kit::PictureButton::clicked, page, [view, status] {
            status->setPaint({});
            view->animate();
        });
        auto* trace = new kit::PictureButton({}, QStringLiteral("描一描"), page);
        trace->setGeometry(665, 300, 205, 110);
        QObject::connect(trace, &kit::PictureButton::clicked, page, [this, view, status] {
            view->startWriting();
            status->setPaint([](QPainter& p, const QRectF& r) {
                yw::drawText(p, r, QStringLiteral("照着橙色的笔画描一描。"), 28, kit::style::kInk,
                             Qt::AlignCenter, true);
            });
            a.instruct({kit::zh(QStringLiteral("照着橙色的笔画描一描。"),
                                QStringLiteral("zhào zhe chéng sè de bǐ huà miáo yi miáo."))});
        });
        QObject::connect(
            view, &yw::StrokeView::judged, page, [this, view, status, name = k.name](const yw::Judgement& j) {
                const QString words = QString::fromUtf8(yw::verdictWords(j.verdict));
                const bool right = j.verdict == yw::Verdict::Right;
                status->setPaint([words, right](QPainter& p, const QRectF& r) {
                    yw::drawText(p, r, words, 30, right ? kit::style::kGood : kit::style::kAccent,
                                 Qt::AlignCenter, true);
                });
                if (right) {
                    // A star for each kind of stroke the first time it is traced right; tracing it again is
                    // praised, but earns no more.
                    if (markTraced(name)) a.addStars(1);
                    a.celebrate(view);
                } else {
                    kit::playCue(kit::Cue::Wrong);
                    kit::voice().say(kit::zh(words, QString::fromUtf8(yw::verdictPinyin(j.verdict))));
                }
            });

        auto* previous = new kit::PictureButton({}, QStringLiteral("上一个"), page);
        previous->setGeometry(30, 430, 195, 110);
        previous->setVisible(index > 0);
        QObject::connect(previous, &kit::PictureButton::clicked, page, [this, index] { detail(index - 1); });
        auto* next = new kit::PictureButton({}, QStringLiteral("下一个"), page);
        next->setGeometry(235, 430, 195, 110);
        next->setVisible(index + 1 < int(kinds.size()));
        QObject::connect(next, &kit::PictureButton::clicked, page, [this, index] { detail(index + 1); });
        auto* listen =
            new kit::PictureButton(QStringLiteral("speaker-high-volume"), QStringLiteral("读一读"), page);
        listen->setGeometry(450, 430, 420, 110);
        QObject::connect(listen, &kit::PictureButton::clicked, page, [this] { a.listenAgain(); });
        a.setPage(page);
        view->animate();
        a.instruct(reading(k));
    }
};

}  // namespace

KALINDO_ENTRY(ywxxs_rsbh) {
    kit::runActivity(kInfo, [](kit::Activity& a) {
        QString error;
        auto kinds = yw::loadStrokeKinds(&error);
        auto book = kinds ? yw::StrokeBook::load(&error) : std::nullopt;
        if (!kinds || !book) {
            a.fail(error);
            return;
        }
        std::vector<yw::Character> examples;
        for (const auto& k : *kinds) {
            auto c = book->character(k.example);
            if (!c || k.stroke >= c->strokeCount()) {
                a.fail(QStringLiteral("内容文件损坏：") + QString::fromLatin1(yw::StrokeBook::kFile));
                return;
            }
            examples.push_back(std::move(*c));
        }
        auto* state = new Rsbh{a, std::move(*kinds), std::move(examples)};
        QObject::connect(&a, &QObject::destroyed, [state] { delete state; });
        state->home();
    });
}
