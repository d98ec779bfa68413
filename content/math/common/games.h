// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The other question kinds, each a plain struct made by a generator and judged by a function that
// works the answer out from it: comparing groups and numbers, the missing number, odd and even (识别
// 数字), the clock, money and patterns (数学乐园).
#include <QString>
#include <random>
#include <vector>

#include "cnum.h"

namespace sxxxs {

int uniform(std::mt19937& rng, int lo, int hi);

// --- 识别数字 ---------------------------------------------------------------------------------------

enum class SenseKind { MoreGroup, FewerGroup, CompareNumbers, MissingNumber, OddEven };

struct SenseQuestion {
    SenseKind kind = SenseKind::MoreGroup;
    std::vector<int> numbers;  // groups: two counts; compare: a, b; missing: the row; odd/even: one
    int gap = -1;              // missing number: the index left empty
    bool operator==(const SenseQuestion&) const = default;
};

struct SenseLevel {
    const char* name;
    const char* namePinyin;
    SenseKind kind;
    int max;
};
const std::vector<SenseLevel>& senseLevels();

SenseQuestion generate(const SenseLevel& level, std::mt19937& rng, const SenseQuestion* previous);

// The answers a child can give, as numbers:
//  MoreGroup / FewerGroup: the index of the group (0 left, 1 right);
//  CompareNumbers: -1 for "<", 0 for "=", 1 for ">";
//  MissingNumber: the number that belongs in the gap;
//  OddEven: 1 for 单数 (odd), 2 for 双数 (even).
int senseAnswer(const SenseQuestion& q);
// The spoken hint after a wrong answer, from what the question shows (here and below: each kind's
// own way of working it out, never the answer itself).
Words senseHint(const SenseQuestion& q);
// The record's key of the question ("哪边多 3:5", "7○9", "5 6 ? 8 9", "单双 7").
QString senseKey(const SenseQuestion& q);
bool senseFits(const SenseQuestion& q, const SenseLevel& level);

// --- 数学乐园: the clock ----------------------------------------------------------------------------

struct ClockTime {
    int hour = 12;   // 1–12
    int minute = 0;  // 0, 15, 30, 45
    bool operator==(const ClockTime&) const = default;
};
// Level 1 whole hours, 2 also half hours, 3 also quarters. Returns the time shown and three other
// times to choose from (all different, in random order; `answerIndex` is where the shown one is).
struct ClockQuestion {
    ClockTime shown;
    std::vector<ClockTime> choices;
};
ClockQuestion generateClock(int level, std::mt19937& rng, const ClockTime* previous);
int clockAnswer(const ClockQuestion& q);  // index of the choice equal to the time shown
// Where the long hand points tells the kind of time; the short hand, the hour (without saying it).
Words clockHint(const ClockTime& t);
QString clockKey(const ClockTime& t);  // "3:30"
// Angles in degrees clockwise from 12 o'clock: the hour hand moves on between the hours.
double hourHandAngle(const ClockTime& t);
double minuteHandAngle(const ClockTime& t);

// Setting the clock (拨一拨): the child turns the hands to a time of the level. The minute hand moves in
// the level's steps (level 1 stays on 12, level 2 in halves, level 3 in quarters); the hour hand in
// whole hours, drawn as far past the hour as the minutes say.
int minuteStep(int level);  // 0 at level 1: the minute hand does not move
// The time when the minute hand is dragged to `degrees` (clockwise from 12), snapped to the level's steps.
ClockTime withMinuteHandAt(ClockTime now, double degrees, int level);
// The time when the hour hand is dragged to `degrees`: the nearest hour for the minutes shown.
ClockTime withHourHandAt(ClockTime now, double degrees);
// One step of a hand by the keys: the hour ±1, or the minutes ± one step, round the face.
ClockTime stepHand(ClockTime now, bool minuteHand, int delta, int level);
// A time to set at the level, never `previous`, never 12:00 (where the hands start).
ClockTime generateSetTime(int level, std::mt19937& rng, const ClockTime* previous);
// After a wrong time: where each hand must point for `target`.
Words setClockHint(const ClockTime& target);

// --- 数学乐园: money ---------------------------------------------------------------------------------

// Coins and notes in 角: 1角, 5角, 1元 (coins), 1元, 5元, 10元, 20元 (notes; our own simple drawings).
struct Money {
    int jiao;
    bool note;
    bool operator==(const Money&) const = default;
};
const std::vector<Money>& moneyKinds();

struct MoneyQuestion {
    int level = 1;  // 1 only 元, 2 only 角, 3 both
    std::vector<Money> pieces;
    std::vector<int> choices;  // level 3: three totals in 角 to choose from (one right); else empty (pad)
    bool operator==(const MoneyQuestion&) const = default;
};
MoneyQuestion generateMoney(int level, std::mt19937& rng, const MoneyQuestion* previous);
int moneyTotal(const MoneyQuestion& q);  // in 角
// Level 1 is answered in 元, level 2 in 角, level 3 by the index of the right choice.
int moneyAnswer(const MoneyQuestion& q);
// A sum of money as written on a price tag: 15 -> "1元5角", 6 -> "6角" (never "0元6角"), 20 -> "2元".
QString moneyShown(int jiao);
Words moneyHint(const MoneyQuestion& q);

// Paying (付一付): a price of the level, paid by putting coins and notes of `paySupply(level)` on a tray.
// Level 1 whole 元 (2–20), level 2 角 only (2–9), level 3 元 and 角 (1元1角 – 9元9角).
int generatePrice(int level, std::mt19937& rng, const int* previous);
std::vector<Money> paySupply(int level);
// What is said when the tray holds `paid` for `price`: too much (take some back) or not yet enough.
Words payHint(int paid, int price);
// The total as a price tag reads, by level ("1: 7元"): the pieces differ, the sum is what is learnt.
QString moneyKey(const MoneyQuestion& q);

// --- 数学乐园: patterns ------------------------------------------------------------------------------

enum class Shape { Circle, Square, Triangle, Star, Heart };
struct Tile {
    Shape shape;
    int colour;  // index into kit::style::bright
    bool operator==(const Tile&) const = default;
};
struct PatternQuestion {
    std::vector<Tile> unit;     // the repeating part
    int shownCount = 0;         // tiles shown before the "?"
    std::vector<Tile> choices;  // one of them continues the row
    bool operator==(const PatternQuestion&) const = default;
};
// Level 1 AB, level 2 AAB / ABB, level 3 ABC, level 4 AABB or ABCD with colour and shape both changing.
PatternQuestion generatePattern(int level, std::mt19937& rng, const PatternQuestion* previous);
Tile patternAt(const PatternQuestion& q, int index);  // the tile at any position of the row
int patternAnswer(const PatternQuestion& q);          // index of the choice that comes next
Words patternHint(const PatternQuestion& q);

// --- 认识数字 ----------------------------------------------------------------------------------------

// A number to count at a level (1: 0–10, 2: 0–20), never the same twice in a row, and three numbers to
// choose from (all different, one of them `value`).
struct CountQuestion {
    int value = 0;
    std::vector<int> choices;
};
CountQuestion generateCount(int level, std::mt19937& rng, const int* previous);
// The same for a number the child's record brings back: `value` with three choices around it.
CountQuestion countAround(int level, int value, std::mt19937& rng);
// Counting `measure` things one by one: "一只一只地数，数过的不再数，最后数到几，就有几只。"
Words countHint(const QString& measure, const QString& measurePinyin);
// Putting `wanted` things into the basket (放一放): said when the child says done with `put` in it.
Words basketHint(int put, int wanted, const QString& measure, const QString& measurePinyin);

}  // namespace sxxxs
