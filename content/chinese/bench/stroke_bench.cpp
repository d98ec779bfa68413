// SPDX-License-Identifier: GPL-3.0-or-later
// chinese-stroke-bench: how long the character card takes from choosing a character to the first frame
// of its stroke animation (stroke data parsed into paths, the view set up, the first frame painted),
// and how long a traced stroke takes to judge after release, over every character of 学汉字上 and 下.
// Run with the run directory's data:  QT_QPA_PLATFORM=offscreen chinese-stroke-bench
#include <QApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "stroke_view.h"
#include "strokes.h"
#include "tables.h"

namespace {

struct Summary {
    double median, p95, max;
};

Summary summarise(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, v.size() * 95 / 100)], v.back()};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QString error;
    QElapsedTimer clock;
    clock.start();
    auto book = yw::StrokeBook::load(&error);
    const double loadMs = clock.nsecsElapsed() / 1e6;
    if (!book) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    std::vector<yw::HanziCard> cards;
    for (const char* file : {"hanzi_shang.tsv", "hanzi_xia.tsv"}) {
        auto c = yw::loadHanzi(QString::fromLatin1(file), &error);
        if (!c) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        cards.insert(cards.end(), c->begin(), c->end());
    }

    yw::StrokeView view;
    view.resize(400, 400);
    view.show();
    std::vector<double> start, judge;
    for (int round = 0; round < 3; ++round) {
        for (const auto& card : cards) {
            clock.restart();
            auto ch = book->character(card.hanzi);
            view.setCharacter(*ch);
            view.animate();
            const QPixmap frame = view.grab();  // the first frame, painted
            start.push_back(clock.nsecsElapsed() / 1e6);

            // The first stroke traced along its median in screen coordinates, as the pointer gives it.
            view.startWriting();
            const QTransform toScreen = yw::boxToWidget(QPointF(2, 2), 396);
            QPolygonF line;
            for (const QPointF& p : yw::resample(ch->medians[0], 40)) line << toScreen.map(p);
            view.judgeWidgetLine(line);
            judge.push_back(view.lastJudgeNanoseconds() / 1e3);
        }
    }
    const Summary s = summarise(start), j = summarise(judge);
    std::printf("stroke data loaded (activity open): %.1f ms\n", loadMs);
    std::printf(
        "choose -> first animation frame over %zu characters x3: median %.2f ms, p95 %.2f ms, max %.2f ms "
        "(target <= 50 ms)\n",
        cards.size(), s.median, s.p95, s.max);
    std::printf("release -> verdict: median %.1f us, p95 %.1f us, max %.1f us (target <= 5 ms)\n", j.median,
                j.p95, j.max);
    return 0;
}
