// SPDX-License-Identifier: GPL-3.0-or-later
// The learning record with a year of play (about 200,000 item rows) against an empty one:
//   BM_OpenActivity     what opening an activity reads from the record (its progress and its items'
//                       mastery), with the record open — the goal: within 5 ms of the empty record
//   BM_OpenRecord       the first opening of the record in a run (its quick check included)
//   BM_YearReport       the year summed up and written as HTML, and as PDF — the goal: under 1 s
// The year is made once per run in a temporary folder.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "kit/mastery.h"
#include "kit/progress.h"
#include "kit/record.h"
#include "report.h"

namespace {

const QDate kFirstDay(2026, 1, 1);
const char* const kActivities[] = {"ywxxs_cxsm", "ywxxs_qwyw", "ktrws_rsdw",
                                   "ktrws_rsnc", "sxxxs_jjf",  "yyxxs_yyly"};
// The last activity plays its two games in turn, so the report also sums games inside an activity.
const char* const kGames[] = {"听音选图", "看图拼词"};

struct Year {
    QTemporaryDir home;
    QString path;
};

// 365 days, 28 rounds a day of 20 items each: 204,400 item rows.
Year& year(bool full) {
    static std::unique_ptr<Year> years[2];
    auto& y = years[full ? 1 : 0];
    if (y) return *y;
    y = std::make_unique<Year>();
    y->path = y->home.path() + "/kalindo/learning.db";
    kit::Record r(y->path);
    if (full) {
        std::mt19937 rng(26);
        for (int day = 0; day < 365; ++day) {
            qint64 t = QDateTime(kFirstDay.addDays(day), QTime(16, 0)).toSecsSinceEpoch();
            for (int round = 0; round < 28; ++round) {
                const QString activity = QString::fromUtf8(kActivities[round % 6]);
                const QString game = round % 6 == 5 ? QString::fromUtf8(kGames[round / 6 % 2]) : QString();
                std::vector<std::pair<QString, bool>> items;
                for (int i = 0; i < 20; ++i) items.emplace_back(QString::number(rng() % 300), rng() % 4 != 0);
                r.writeRound({activity, game, t, t + 90, 1 + round % 3, 15, 5, 2, true}, items);
                t += 100;
            }
        }
    }
    return *y;
}

void useYear(bool full) { qputenv("XDG_DATA_HOME", QFile::encodeName(year(full).home.path())); }

void BM_OpenActivity(benchmark::State& state) {
    useYear(state.range(0) != 0);
    kit::Record::shared();  // the record is opened once a run, before the first activity
    for (auto _ : state) {
        kit::Progress progress(QStringLiteral("ywxxs_qwyw"));
        kit::Mastery mastery(QStringLiteral("ywxxs_qwyw"), {}, 1);
        benchmark::DoNotOptimize(progress.level());
        benchmark::DoNotOptimize(mastery.weight(QStringLiteral("7")));
    }
    state.counters["item_rows"] = double(kit::Record::shared().itemRowCount());
}
BENCHMARK(BM_OpenActivity)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OpenRecord(benchmark::State& state) {
    const QString path = year(state.range(0) != 0).path;
    for (auto _ : state) {
        kit::Record r(path);
        benchmark::DoNotOptimize(r.isOpen());
    }
}
BENCHMARK(BM_OpenRecord)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_YearReport(benchmark::State& state) {
    useYear(true);
    QTemporaryDir out;
    for (auto _ : state) {
        const parents::Summary s =
            parents::summarize(kit::Record::shared(), kFirstDay, kFirstDay.addDays(364));
        if (state.range(0) == 0)
            parents::writeHtml(s, out.path() + "/year.html");
        else
            parents::writePdf(s, out.path() + "/year.pdf");
        benchmark::DoNotOptimize(s.seconds);
    }
}
BENCHMARK(BM_YearReport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
