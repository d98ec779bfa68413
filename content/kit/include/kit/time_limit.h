// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The daily time limit a parent sets (kalindo.conf, key daily_limit, in minutes; 0 or none: no
// limit). The program reads the settings once at start and hands the limit to the activities through
// its own environment (KALINDO_DAILY_LIMIT, minutes), since the activities live in their own
// libraries. A parent may add minutes for today in the parents' program; they are kept in the
// learning record ("extend:<yyyy-MM-dd>").
//
// When today's play (record.h, secondsToday) reaches the limit, the activity lets the round finish,
// then says kindly that it is time for a rest and the program closes; an activity opened after that
// says so at once and closes.
#include <QDate>
#include <functional>

namespace kit {

int dailyLimitMinutes();
int extraMinutesFor(QDate day);
bool extendToday(int minutes);
// True when there is a limit and today's play has reached it (with today's extra minutes).
bool timeForARest();
// What happens once the rest has been said: by default the program ends (every window and loop
// closes). Tests put something harmless in its place.
void setRestAction(std::function<void()> action);
void runRestAction();

}  // namespace kit
