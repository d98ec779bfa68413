// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimer>

#include <kit/kit.h>

#include "games.h"
#include "stroke_view.h"
#include "tables.h"
#include "ui.h"

namespace yw {

void paintWordFace(QPainter& p, const QRectF& face, const QString& word, const QStringList& syllables) {
    // As large as the face allows, never cut: the whole word with its pinyin stays inside the face.
    kit::style::drawRubyIn(p, face, word, syllables, 46);
}

namespace {

constexpr int kPerPage = 24;
const QString kWritten = QStringLiteral("written");

struct Lessons {
    kit::Activity& a;
    std::vector<HanziCard> cards;
    StrokeBook book;
    int listPage = 0;

    bool written(const QString& hanzi) {
        return a.progress().extra().value(kWritten).toArray().contains(hanzi);
    }

    void markWritten(const QString& hanzi) {
        QJsonArray list = a.progress().extra().value(kWritten).toArray();
        if (list.contains(hanzi)) return;
        list.append(hanzi);
        a.progress().extra()[kWritten] = list;
        a.progress().save();
    }

    kit::Speech reading(const HanziCard& c) const {
        return {kit::zh(c.hanzi, c.pinyin), kit::zh(c.words[0], c.wordPinyin[0]),
                kit::zh(c.words[1], c.wordPinyin[1])};
    }

    void home() {
        a.setBackAction({});
        auto* page = new QWidget;
        auto* grid = new TileGrid(8, page);
        grid->setGeometry(40, 6, 820, 400);
        const int first = listPage * kPerPage;
        const int last = std::min(int(cards.size()), first + kPerPage);
        for (int k = first; k < last; ++k) {
            const HanziCard& c = cards[size_t(k)];
            const bool done = written(c.hanzi);
            grid->add({}, {},
                      [c, done](QPainter& p, const QRectF& r) {
                          p.setPen(Qt::NoPen);
                          p.setBrush(Qt::white);
                          p.drawRoundedRect(r, 10, 10);
                          yw::drawText(p, QRectF(r.left(), r.top() + 2, r.width(), r.height() * 0.26),
                                       c.pinyin, 18, kit::style::kInk, Qt::AlignCenter);
                          drawHanzi(
                              p, QRectF(r.left(), r.top() + r.height() * 0.26, r.width(), r.height() * 0.74),
                              c.hanzi, kit::style::kInk);
                          if (done) {
                              p.setFont(kit::style::font(18));
                              p.setPen(kit::style::kAccent);
                              p.drawText(r.adjusted(4, 2, -4, 0), Qt::AlignRight | Qt::AlignTop,
                                         QStringLiteral("★"));
                          }
                      })
                ->setAccessibleName(c.hanzi);
        }
        QObject::connect(grid, &TileGrid::clicked, page, [this, first](int i) { card(first + i); });
        const int pages = (int(cards.size()) + kPerPage - 1) / kPerPage;
        auto* previous = new kit::PictureButton({}, QStringLiteral("上一页"), page);
        previous->setGeometry(60, 444, 200, 96);
        previous->setVisible(listPage > 0);
        QObject::connect(previous, &kit::PictureButton::clicked, page, [this] {
            --listPage;
            home();
        });
        // The page's characters are one lesson: it ends with a short game over them.
        auto* play = new kit::PictureButton({}, QStringLiteral("玩一玩"), page);
        play->setColor(kit::style::bright(4).lighter(130));
        play->setGeometry(330, 444, 240, 96);
        QObject::connect(play, &kit::PictureButton::clicked, page,
                         [this, first, last] { lessonGame(first, last); });
        auto* next = new kit::PictureButton({}, QStringLiteral("下一页"), page);
        next->setGeometry(640, 444, 200, 96);
        next->setVisible(listPage + 1 < pages);
        QObject::connect(next, &kit::PictureButton::clicked, page, [this] {
            ++listPage;
            home();
        });
        auto* footer = new Canvas(
            [this, pages](QPainter& p, const QRectF& r) {
                drawText(p, r, QStringLiteral("第 %1 / %2 页").arg(listPage + 1).arg(pages), 20,
                         kit::style::kInk, Qt::AlignCenter, true);
            },
            page);
        footer->setGeometry(270, 408, 360, 32);
        a.setPage(page);
        a.instruct({kit::zh(QStringLiteral("选一个字，看看它怎么写。"),
                            QStringLiteral("xuǎn yí gè zì, kàn kan tā zěn me xiě."))});
    }

    // 听字找字 over the characters [first, last) of one list page, eight questions a round.
    void lessonGame(int first, int last) {
        a.setBackAction([this] { home(); });
        std::vector<HanziCard> lesson(cards.begin() + first, cards.begin() + last);
        a.setPage(new QuizPage(
            a, [this, lesson](int, std::mt19937& rng) { return characterQuestion(lesson, a.mastery(), rng); },
            8, 0));
    }

    void card(int index) {
        a.setBackAction([this] { home(); });
        const HanziCard& c = cards[size_t(index)];
        auto character = book.character(c.hanzi);
        if (!character) {
            a.fail(QStringLiteral("内容文件损坏：") + QString::fromLatin1(StrokeBook::kFile));
            return;
        }
        auto* page = new QWidget;
        auto* view = new StrokeView(page);
        view->setGeometry(30, 14, 400, 400);
        view->setCharacter(*character);

        auto* pinyin = new FaceButton(
            [c](QPainter& p, const QRectF& r) {
                drawPinyin(p, r.adjusted(0, 8, 0, -8), c.pinyin, kit::style::kInk);
            },
            page);
        pinyin->setColor(kit::style::kPaper);
        pinyin->setGeometry(460, 10, c.picture.isEmpty() ? 410 : 270, 130);
        QObject::connect(pinyin, &kit::PictureButton::clicked, page,
                         [c] { kit::voice().say(kit::zh(c.hanzi, c.pinyin)); });
        if (!c.picture.isEmpty()) {
            auto* picture = new kit::PictureButton(c.picture, {}, page);
            picture->setColor(kit::style::kSoft);
            picture->setGeometry(740, 10, 130, 130);
            QObject::connect(picture, &kit::PictureButton::clicked, page,
                             [c] { kit::voice().say(kit::zh(c.hanzi, c.pinyin)); });
        }
        for (int w = 0; w < 2; ++w) {
            const QString word = c.words[w];
            const QStringList syllables = c.wordPinyin[w].split(QLatin1Char(' '));
            auto* button = new FaceButton(
                [word, syllables](QPainter& p, const QRectF& r) { paintWordFace(p, r, word, syllables); },
                page);
            button->setColor(kit::style::bright(w + 3));
            button->setGeometry(kWordButton.translated(0, w * 112));
            QObject::connect(button, &kit::PictureButton::clicked, page,
                             [word, p = c.wordPinyin[w]] { kit::voice().say(kit::zh(word, p)); });
        }
        auto* status = new Canvas({}, page);
        status->setGeometry(460, 372, 410, 48);

        auto* watch = new kit::PictureButton({}, QStringLiteral("看笔顺"), page);
        watch->setGeometry(30, 430, 195, 110);
        QObject::connect(watch, &kit::PictureButton::clicked, page, [view, status] {
            status->setPaint({});
            view->animate();
        });
        auto* write = new kit::PictureButton({}, QStringLiteral("写一写"), page);
        write->setGeometry(235, 430, 195, 110);
        QObject::connect(write, &kit::PictureButton::clicked, page, [this, view, status] {
            view->startWriting();
            status->setPaint([](QPainter& p, const QRectF& r) {
                drawText(p, r, QStringLiteral("跟着笔顺，一笔一笔写。"), 26, kit::style::kInk,
                         Qt::AlignCenter, true);
            });
            a.instruct({kit::zh(QStringLiteral("跟着笔顺，一笔一笔写。"),
                                QStringLiteral("gēn zhe bǐ shùn, yì bǐ yì bǐ xiě."))});
        });
        QObject::connect(view, &StrokeView::judged, page, [this, view, status](const Judgement& j) {
            const int number = j.verdict == Verdict::Right ? view->nextStroke() : view->nextStroke() + 1;
            const QString words = QString::fromUtf8(verdictWords(j.verdict));
            const QColor colour = j.verdict == Verdict::Right ? kit::style::kGood : kit::style::kAccent;
            status->setPaint([number, words, colour](QPainter& p, const QRectF& r) {
                drawText(p, r, QStringLiteral("第%1笔：").arg(number) + words, 26, colour, Qt::AlignCenter,
                         true);
            });
            if (j.verdict == Verdict::Right) {
                kit::playCue(kit::Cue::Pop);
            } else {
                kit::playCue(kit::Cue::Wrong);
                kit::voice().say(kit::zh(words, QString::fromUtf8(verdictPinyin(j.verdict))));
            }
        });
        QObject::connect(view, &StrokeView::writingDone, page, [this, view, c] {
            markWritten(c.hanzi);
            a.addStars(1);
            a.celebrate(view);
            QTimer::singleShot(1500, view, [c] { kit::voice().say(kit::zh(c.hanzi, c.pinyin)); });
        });

        addNeighbourButtons(page, {460, 430, 200, 110}, {670, 430, 200, 110}, index, int(cards.size()),
                            [this](int i) { card(i); });

        a.setPage(page);
        view->animate();
        a.instruct(reading(c));
    }
};

}  // namespace

void runLessons(kit::Activity& a, const QString& file) {
    QString error;
    auto cards = loadHanzi(file, &error);
    auto book = cards ? StrokeBook::load(&error) : std::nullopt;
    if (!cards || !book) {
        a.fail(error);
        return;
    }
    auto* state = new Lessons{a, std::move(*cards), std::move(*book)};
    QObject::connect(&a, &QObject::destroyed, [state] { delete state; });
    state->home();
}

}  // namespace yw
