// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the parents' program shows for a span of days, read from the learning record: time per
// subject and per day, rounds and stars per activity, the items mastered and the ones often missed;
// and the same as a report file (HTML or PDF) for a teacher.
#include <QDate>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class QChart;

namespace kit {
class Record;
}

namespace parents {

// One game inside an activity of several (its rounds recorded under the game's name).
struct GameLine {
    QString name;        // as the activity's declaration lists it, "认钟表"
    qint64 seconds = 0;  // the time of its rounds
    int rounds = 0, stars = 0, right = 0, wrong = 0;
    int highest = 0;  // the highest level reached in the game; 0 where it keeps none
};

struct ActivityLine {
    QString id, title, subject;
    qint64 seconds = 0;
    int rounds = 0, stars = 0, right = 0, wrong = 0;
    std::vector<GameLine> games;  // played in the span, most time first; empty for a single game
};

struct Summary {
    QDate from, to;                        // both days included
    std::vector<ActivityLine> activities;  // most time first
    std::map<QString, qint64> secondsBySubject;
    std::vector<std::pair<QDate, qint64>> secondsByDay;  // every day of the span, in order
    QStringList mastered;  // "人（趣味语文）" or "3+4（数学乐园·认钟表）", asked in the span, now mastered
    QStringList oftenMissed;  // asked in the span and often missed
    qint64 seconds = 0;
    int rounds = 0, stars = 0;
    bool saveFailed = false;  // the child's program could not save at some time
    QString setAside;         // where a damaged record was moved when a fresh one was started
};

// The activity's button caption and subject ("语文学习") for a record id; the id itself and
// "其他" for one no longer shipped.
QString activityTitle(const QString& id);
QString activitySubject(const QString& id);

Summary summarize(const kit::Record& record, QDate from, QDate to);
// The step between the marks of a chart's value axis: a whole round number (1, 2, 5, 10, 20, 50 …)
// that gives at most five steps up to `largest`.
double axisStep(double largest);
// A bar chart of one or two value sets (name, a value per category) over named categories, whole
// numbers on its axis, the unit beside the title: the window shows it, the PDF draws it.
QChart* makeBarChart(const QString& title, const QStringList& categories,
                     const std::vector<std::pair<QString, std::vector<double>>>& sets, const QString& unit);
// The overview's charts, as the window shows them and the PDF draws them: time per subject and per
// day (for a span of 2 to 31 days), where any time was spent; the rounds and stars of the ten
// activities played longest, where any was played. The caller owns them.
std::vector<QChart*> overviewCharts(const Summary& summary);
// "1 小时 5 分", "12 分", "不到 1 分", and "0 分" for none.
QString duration(qint64 seconds);
// The activities with their games, as an HTML table (the window and the report show the same).
QString activityTableHtml(const Summary& summary);
QString reportHtml(const Summary& summary);
bool writeHtml(const Summary& summary, const QString& path);
bool writePdf(const Summary& summary, const QString& path);

}  // namespace parents
