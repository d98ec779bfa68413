// SPDX-License-Identifier: GPL-3.0-or-later
#include "kit/time_limit.h"

#include <QCoreApplication>
#include <QDateTime>

#include "kit/record.h"

namespace kit {
namespace {

std::function<void()>& restAction() {
    static std::function<void()> action;
    return action;
}

QString extendKey(QDate day) { return QStringLiteral("extend:") + day.toString(Qt::ISODate); }

}  // namespace

int dailyLimitMinutes() {
    bool ok = false;
    const int minutes = qEnvironmentVariableIntValue("KALINDO_DAILY_LIMIT", &ok);
    return ok && minutes > 0 ? std::min(minutes, 24 * 60) : 0;
}

int extraMinutesFor(QDate day) {
    bool ok = false;
    const int minutes = Record::shared().meta(extendKey(day)).toInt(&ok);
    return ok && minutes > 0 ? std::min(minutes, 24 * 60) : 0;
}

bool extendToday(int minutes) {
    const QDate today = QDateTime::fromSecsSinceEpoch(Record::now()).date();
    const int total = std::clamp(extraMinutesFor(today) + minutes, 0, 24 * 60);
    return Record::shared().setMeta(extendKey(today), QString::number(total));
}

bool timeForARest() {
    const int limit = dailyLimitMinutes();
    if (limit <= 0) return false;
    const QDate today = QDateTime::fromSecsSinceEpoch(Record::now()).date();
    const qint64 allowed = qint64(limit + extraMinutesFor(today)) * 60;
    return Record::shared().secondsToday() >= allowed;
}

void setRestAction(std::function<void()> action) { restAction() = std::move(action); }

void runRestAction() {
    if (const auto& action = restAction()) {
        action();
        return;
    }
    // Ends every event loop, the activity's modal one included, so the program shuts down as after
    // its own exit button.
    QCoreApplication::exit(0);
}

}  // namespace kit
