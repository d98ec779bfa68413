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

namespace kit {
class Record;
}

namespace parents {

struct ActivityLine {
    QString id, title, subject;
    qint64 seconds = 0;
    int rounds = 0, stars = 0, right = 0, wrong = 0;
};

struct Summary {
    QDate from, to;                        // both days included
    std::vector<ActivityLine> activities;  // most time first
    std::map<QString, qint64> secondsBySubject;
    std::vector<std::pair<QDate, qint64>> secondsByDay;  // every day of the span, in order
    QStringList mastered;     // "人（趣味语文）", asked in the span and now mastered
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
// "1 小时 5 分", "12 分", "不到 1 分".
QString duration(qint64 seconds);
QString reportHtml(const Summary& summary);
bool writeHtml(const Summary& summary, const QString& path);
bool writePdf(const Summary& summary, const QString& path);

}  // namespace parents
