// SPDX-License-Identifier: GPL-3.0-or-later
#include "games.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace sxxxs {

int uniform(std::mt19937& rng, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

namespace {

template <typename T>
void shuffle(std::vector<T>& v, std::mt19937& rng) {
    std::shuffle(v.begin(), v.end(), rng);
}

template <typename T>
bool contains(const std::vector<T>& v, const T& x) {
    return std::find(v.begin(), v.end(), x) != v.end();
}

}  // namespace

// --- 识别数字 ---------------------------------------------------------------------------------------

const std::vector<SenseLevel>& senseLevels() {
    static const std::vector<SenseLevel> levels = {
        {"哪边多", "nǎ biān duō", SenseKind::MoreGroup, 5},
        {"哪边少", "nǎ biān shǎo", SenseKind::FewerGroup, 10},
        {"比大小", "bǐ dà xiǎo", SenseKind::CompareNumbers, 10},
        {"20以内比大小", "èr shí yǐ nèi bǐ dà xiǎo", SenseKind::CompareNumbers, 20},
        {"缺了几", "quē le jǐ", SenseKind::MissingNumber, 20},
        {"100以内缺了几", "yì bǎi yǐ nèi quē le jǐ", SenseKind::MissingNumber, 100},
        {"单数双数", "dān shù shuāng shù", SenseKind::OddEven, 20},
        {"100以内单双数", "yì bǎi yǐ nèi dān shuāng shù", SenseKind::OddEven, 100},
    };
    return levels;
}

SenseQuestion generate(const SenseLevel& level, std::mt19937& rng, const SenseQuestion* previous) {
    for (;;) {
        SenseQuestion q;
        q.kind = level.kind;
        switch (level.kind) {
            case SenseKind::MoreGroup:
            case SenseKind::FewerGroup: {
                const int a = uniform(rng, 1, level.max);
                int b = uniform(rng, 1, level.max - 1);
                if (b >= a) ++b;
                q.numbers = {a, b};
                break;
            }
            case SenseKind::CompareNumbers: {
                const int a = uniform(rng, 0, level.max);
                // About one question in five is "=", so that the sign is not forgotten.
                const int b = uniform(rng, 0, 4) == 0 ? a : uniform(rng, 0, level.max);
                q.numbers = {a, b};
                break;
            }
            case SenseKind::MissingNumber: {
                const int steps[] = {1, 2, 5, 10};
                const int step = level.max <= 20 ? 1 : steps[uniform(rng, 0, 3)];
                const bool down = level.max > 20 && uniform(rng, 0, 2) == 0;
                const int span = 4 * step;
                int start = uniform(rng, 0, (level.max - span) / step) * step;
                if (step == 1) start = uniform(rng, 0, level.max - span);
                for (int i = 0; i < 5; ++i)
                    q.numbers.push_back(down ? start + span - i * step : start + i * step);
                q.gap = uniform(rng, 0, 4);
                break;
            }
            case SenseKind::OddEven:
                q.numbers = {uniform(rng, 1, level.max)};
                break;
        }
        if (!(previous && q == *previous)) return q;
    }
}

int senseAnswer(const SenseQuestion& q) {
    switch (q.kind) {
        case SenseKind::MoreGroup:
            return q.numbers[0] > q.numbers[1] ? 0 : 1;
        case SenseKind::FewerGroup:
            return q.numbers[0] < q.numbers[1] ? 0 : 1;
        case SenseKind::CompareNumbers:
            return (q.numbers[0] > q.numbers[1]) - (q.numbers[0] < q.numbers[1]);
        case SenseKind::MissingNumber: {
            // Worked out from the neighbours, not read from the gap.
            const int i = q.gap;
            if (i >= 2) return 2 * q.numbers[i - 1] - q.numbers[i - 2];
            return 2 * q.numbers[i + 1] - q.numbers[i + 2];
        }
        case SenseKind::OddEven:
            return q.numbers[0] % 2 == 1 ? 1 : 2;
    }
    return 0;
}

bool senseFits(const SenseQuestion& q, const SenseLevel& level) {
    if (q.kind != level.kind) return false;
    for (int n : q.numbers)
        if (n < 0 || n > level.max) return false;
    switch (q.kind) {
        case SenseKind::MoreGroup:
        case SenseKind::FewerGroup:
            return q.numbers.size() == 2 && q.numbers[0] >= 1 && q.numbers[1] >= 1 &&
                   q.numbers[0] != q.numbers[1];
        case SenseKind::CompareNumbers:
            return q.numbers.size() == 2;
        case SenseKind::MissingNumber: {
            if (q.numbers.size() != 5 || q.gap < 0 || q.gap > 4) return false;
            const int step = q.numbers[1] - q.numbers[0];
            if (step == 0) return false;
            for (int i = 2; i < 5; ++i)
                if (q.numbers[i] - q.numbers[i - 1] != step) return false;
            return true;
        }
        case SenseKind::OddEven:
            return q.numbers.size() == 1 && q.numbers[0] >= 1;
    }
    return false;
}

// --- the clock ---------------------------------------------------------------------------------------

namespace {

std::vector<ClockTime> clockTimes(int level) {
    std::vector<int> minutes = {0};
    if (level >= 2) minutes.push_back(30);
    if (level >= 3) minutes.insert(minutes.end(), {15, 45});
    std::vector<ClockTime> out;
    for (int h = 1; h <= 12; ++h)
        for (int m : minutes) out.push_back({h, m});
    return out;
}

}  // namespace

ClockQuestion generateClock(int level, std::mt19937& rng, const ClockTime* previous) {
    const std::vector<ClockTime> all = clockTimes(std::clamp(level, 1, 3));
    ClockQuestion q;
    do {
        q.shown = all[uniform(rng, 0, static_cast<int>(all.size()) - 1)];
    } while (previous && q.shown == *previous);
    // Near misses teach most: the same hour with another minute, the hour before or after.
    std::vector<ClockTime> near;
    for (const ClockTime& t : all)
        if (!(t == q.shown) && (t.hour == q.shown.hour || std::abs(t.hour - q.shown.hour) == 1 ||
                                std::abs(t.hour - q.shown.hour) == 11))
            near.push_back(t);
    shuffle(near, rng);
    q.choices = {q.shown};
    for (const ClockTime& t : near)
        if (q.choices.size() < 4) q.choices.push_back(t);
    while (q.choices.size() < 4) {
        const ClockTime t = all[uniform(rng, 0, static_cast<int>(all.size()) - 1)];
        if (!contains(q.choices, t)) q.choices.push_back(t);
    }
    shuffle(q.choices, rng);
    return q;
}

int clockAnswer(const ClockQuestion& q) {
    for (size_t i = 0; i < q.choices.size(); ++i)
        if (q.choices[i] == q.shown) return static_cast<int>(i);
    return -1;
}

double hourHandAngle(const ClockTime& t) { return (t.hour % 12) * 30.0 + t.minute * 0.5; }
double minuteHandAngle(const ClockTime& t) { return t.minute * 6.0; }

// --- setting the clock -------------------------------------------------------------------------------

int minuteStep(int level) { return level <= 1 ? 0 : level == 2 ? 30 : 15; }

namespace {
double normalised(double degrees) {
    const double d = std::fmod(degrees, 360.0);
    return d < 0 ? d + 360.0 : d;
}
}  // namespace

ClockTime withMinuteHandAt(ClockTime now, double degrees, int level) {
    const int step = minuteStep(level);
    if (step == 0) return {now.hour, 0};
    const int steps = 60 / step;
    const int k = static_cast<int>(std::lround(normalised(degrees) / (360.0 / steps))) % steps;
    return {now.hour, k * step};
}

ClockTime withHourHandAt(ClockTime now, double degrees) {
    // The hand stands minute/2 degrees past its hour: take that off before rounding to the hour.
    const double hourAngle = normalised(degrees - now.minute * 0.5);
    int h = static_cast<int>(std::lround(hourAngle / 30.0)) % 12;
    return {h == 0 ? 12 : h, now.minute};
}

ClockTime stepHand(ClockTime now, bool minuteHand, int delta, int level) {
    if (minuteHand) {
        const int step = minuteStep(level);
        if (step == 0) return now;
        return {now.hour, ((now.minute + delta * step) % 60 + 60) % 60};
    }
    const int h = ((now.hour - 1 + delta) % 12 + 12) % 12 + 1;
    return {h, now.minute};
}

ClockTime generateSetTime(int level, std::mt19937& rng, const ClockTime* previous) {
    const std::vector<ClockTime> all = clockTimes(std::clamp(level, 1, 3));
    for (;;) {
        const ClockTime t = all[uniform(rng, 0, static_cast<int>(all.size()) - 1)];
        if (!(t == ClockTime{12, 0}) && !(previous && t == *previous)) return t;
    }
}

// --- money -------------------------------------------------------------------------------------------

const std::vector<Money>& moneyKinds() {
    static const std::vector<Money> kinds = {{1, false}, {5, false},  {10, false}, {10, true},
                                             {50, true}, {100, true}, {200, true}};
    return kinds;
}

MoneyQuestion generateMoney(int level, std::mt19937& rng, const MoneyQuestion* previous) {
    level = std::clamp(level, 1, 3);
    const std::vector<Money> yuan = {{10, false}, {10, true}, {50, true}, {100, true}};
    const std::vector<Money> jiao = {{1, false}, {5, false}};
    for (;;) {
        MoneyQuestion q;
        q.level = level;
        if (level == 1) {
            const int n = uniform(rng, 2, 4);
            for (int i = 0; i < n; ++i) q.pieces.push_back(yuan[uniform(rng, 0, 3)]);
            if (moneyTotal(q) > 200) continue;
        } else if (level == 2) {
            const int n = uniform(rng, 2, 5);
            for (int i = 0; i < n; ++i) q.pieces.push_back(jiao[uniform(rng, 0, 1)]);
            if (moneyTotal(q) > 9) continue;
        } else {
            const int y = uniform(rng, 1, 2), j = uniform(rng, 1, 3);
            for (int i = 0; i < y; ++i) q.pieces.push_back(yuan[uniform(rng, 0, 2)]);
            for (int i = 0; i < j; ++i) q.pieces.push_back(jiao[uniform(rng, 0, 1)]);
            const int total = moneyTotal(q);
            if (total % 10 == 0) continue;
            // Totals a child confuses with this one: a 元 more or less, a 角 more or less, 元 and 角
            // swapped (1元5角 and 5元1角).
            std::vector<int> others = {total + 10, total - 10, total + 1, total - 1};
            const int swapped = (total % 10) * 10 + total / 10;
            if (total < 100) others.push_back(swapped);
            shuffle(others, rng);
            q.choices = {total};
            for (int t : others)
                if (q.choices.size() < 3 && t > 0 && t % 10 != 0 && !contains(q.choices, t))
                    q.choices.push_back(t);
            shuffle(q.choices, rng);
        }
        // The coins and notes are laid out largest first, the way one counts money.
        std::sort(q.pieces.begin(), q.pieces.end(), [](const Money& a, const Money& b) {
            return a.jiao != b.jiao ? a.jiao > b.jiao : a.note > b.note;
        });
        if (!(previous && q == *previous)) return q;
    }
}

int moneyTotal(const MoneyQuestion& q) {
    int total = 0;
    for (const Money& m : q.pieces) total += m.jiao;
    return total;
}

int moneyAnswer(const MoneyQuestion& q) {
    const int total = moneyTotal(q);
    if (q.level == 1) return total / 10;
    if (q.level == 2) return total;
    for (size_t i = 0; i < q.choices.size(); ++i)
        if (q.choices[i] == total) return static_cast<int>(i);
    return -1;
}

// --- patterns ----------------------------------------------------------------------------------------

PatternQuestion generatePattern(int level, std::mt19937& rng, const PatternQuestion* previous) {
    level = std::clamp(level, 1, 4);
    for (;;) {
        // Distinct tiles: each with its own shape and its own colour, so either alone tells them apart.
        std::vector<int> shapes = {0, 1, 2, 3, 4}, colours = {0, 1, 2, 3, 4, 5, 6, 7};
        shuffle(shapes, rng);
        shuffle(colours, rng);
        std::vector<Tile> t;
        for (int i = 0; i < 4; ++i) t.push_back({static_cast<Shape>(shapes[i]), colours[i]});
        PatternQuestion q;
        switch (level) {
            case 1:
                q.unit = {t[0], t[1]};
                break;
            case 2:
                q.unit = uniform(rng, 0, 1) ? std::vector<Tile>{t[0], t[0], t[1]}
                                            : std::vector<Tile>{t[0], t[1], t[1]};
                break;
            case 3:
                q.unit = {t[0], t[1], t[2]};
                break;
            default:
                q.unit = uniform(rng, 0, 1) ? std::vector<Tile>{t[0], t[0], t[1], t[1]}
                                            : std::vector<Tile>{t[0], t[1], t[2], t[3]};
                break;
        }
        const int u = static_cast<int>(q.unit.size());
        q.shownCount = std::min(2 * u + uniform(rng, 0, u - 1), 9);
        const Tile next = patternAt(q, q.shownCount);
        q.choices = {next};
        for (const Tile& x : t)
            if (q.choices.size() < 3 && !(x == next)) q.choices.push_back(x);
        shuffle(q.choices, rng);
        if (!(previous && q == *previous)) return q;
    }
}

Tile patternAt(const PatternQuestion& q, int index) {
    return q.unit[static_cast<size_t>(index) % q.unit.size()];
}

int patternAnswer(const PatternQuestion& q) {
    const Tile next = patternAt(q, q.shownCount);
    for (size_t i = 0; i < q.choices.size(); ++i)
        if (q.choices[i] == next) return static_cast<int>(i);
    return -1;
}

// --- counting ----------------------------------------------------------------------------------------

CountQuestion generateCount(int level, std::mt19937& rng, const int* previous) {
    const int lo = level >= 2 ? 11 : 0, hi = level >= 2 ? 20 : 10;
    int value;
    do {
        value = uniform(rng, std::max(lo, 1), hi);
    } while (previous && value == *previous);
    return countAround(level, value, rng);
}

CountQuestion countAround(int level, int value, std::mt19937& rng) {
    const int lo = level >= 2 ? 11 : 0, hi = level >= 2 ? 20 : 10;
    CountQuestion q;
    q.value = value;
    q.choices = {q.value};
    while (q.choices.size() < 3) {
        const int c = std::clamp(q.value + uniform(rng, -3, 3), std::max(lo, 0), hi);
        if (!contains(q.choices, c)) q.choices.push_back(c);
    }
    shuffle(q.choices, rng);
    return q;
}

// --- hints and keys -----------------------------------------------------------------------------

namespace {
Words w(const char* hanzi, const char* pinyin) {
    return {QString::fromUtf8(hanzi), QString::fromUtf8(pinyin)};
}
}  // namespace

Words senseHint(const SenseQuestion& q) {
    const QString ge = QString::fromUtf8("个"), gePinyin = QString::fromUtf8("gè");
    switch (q.kind) {
        case SenseKind::MoreGroup:
        case SenseKind::FewerGroup:
            // Counting both sides, then matching them one to one: without saying which side it is.
            return w("先数一数左边有几个，再数一数右边有几个。",
                     "xiān shǔ yi shǔ zuǒ biān yǒu jǐ gè zài shǔ yi shǔ yòu biān yǒu jǐ gè") +
                   (q.kind == SenseKind::MoreGroup
                        ? w("一个对一个地比一比，有剩下的那边多。",
                            "yí gè duì yí gè de bǐ yi bǐ yǒu shèng xià de nà biān duō")
                        : w("一个对一个地比一比，不够的那边少。",
                            "yí gè duì yí gè de bǐ yi bǐ bú gòu de nà biān shǎo"));
        case SenseKind::CompareNumbers:
            return w("从零开始数，先数到的小，后数到的大。",
                     "cóng líng kāi shǐ shǔ xiān shǔ dào de xiǎo hòu shǔ dào de dà") +
                   number(q.numbers[0]) + w("和", "hé") + number(q.numbers[1]) +
                   // One question in five compares a number with itself: neither is counted first.
                   (q.numbers[0] == q.numbers[1] ? w("，是不是同一个数？", "shì bu shì tóng yí gè shù")
                                                 : w("，哪个先数到？", "nǎ ge xiān shǔ dào"));
        case SenseKind::MissingNumber: {
            const int step = q.numbers.size() > 2
                                 ? (q.gap <= 1 ? q.numbers[3] - q.numbers[2] : q.numbers[1] - q.numbers[0])
                                 : 1;
            const Words by = step > 0 ? w("每个数都比前面的多", "měi gè shù dōu bǐ qián miàn de duō")
                                      : w("每个数都比前面的少", "měi gè shù dōu bǐ qián miàn de shǎo");
            const Words first = by + number(std::abs(step)) + w("。", "");
            // From the number before the gap on, or back from the one after it.
            const bool add = q.gap > 0 ? step > 0 : step < 0;
            const int from = q.numbers[q.gap > 0 ? q.gap - 1 : 1];
            return first + number(from) + (add ? w("加", "jiā") : w("减", "jiǎn")) + number(std::abs(step)) +
                   w("是几？", "shì jǐ");
        }
        case SenseKind::OddEven:
            return counted(q.numbers[0], ge, gePinyin) +
                   w("，两个两个地分，分到最后，剩下一个的是单数，一个不剩的是双数。",
                     "liǎng gè liǎng gè de fēn fēn dào zuì hòu shèng xià yí gè de shì dān shù yí gè bú shèng "
                     "de "
                     "shì shuāng shù");
    }
    return {};
}

QString senseKey(const SenseQuestion& q) {
    QStringList n;
    for (int x : q.numbers) n << QString::number(x);
    switch (q.kind) {
        case SenseKind::MoreGroup:
            return QString::fromUtf8("哪边多 ") + n.join(':');
        case SenseKind::FewerGroup:
            return QString::fromUtf8("哪边少 ") + n.join(':');
        case SenseKind::CompareNumbers:
            return n.join(QString::fromUtf8("○"));
        case SenseKind::MissingNumber:
            if (q.gap >= 0 && q.gap < n.size()) n[q.gap] = QStringLiteral("?");
            return n.join(' ');
        case SenseKind::OddEven:
            return QString::fromUtf8("单双 ") + n.join(' ');
    }
    return n.join(' ');
}

Words clockHint(const ClockTime& t) {
    Words longHand;
    switch (t.minute) {
        case 0:
            longHand = w("长针指着十二，是整点", "cháng zhēn zhǐ zhe shí èr shì zhěng diǎn");
            break;
        case 30:
            longHand = w("长针指着六，是半点", "cháng zhēn zhǐ zhe liù shì bàn diǎn");
            break;
        case 15:
            longHand = w("长针指着三，是一刻", "cháng zhēn zhǐ zhe sān shì yí kè");
            break;
        case 45:
            longHand = w("长针指着九，是三刻", "cháng zhēn zhǐ zhe jiǔ shì sān kè");
            break;
        default:
            longHand = w("先看长针指着哪里", "xiān kàn cháng zhēn zhǐ zhe nǎ lǐ");
            break;
    }
    // At half past the short hand stands midway and at three quarters nearly on the next number, so
    // only a quarter past is "just passed"; later the hour is the number it has already passed.
    if (t.minute == 0) return longHand + w("；再看短针指着几。", "zài kàn duǎn zhēn zhǐ zhe jǐ");
    if (t.minute == 15) return longHand + w("；再看短针刚走过几。", "zài kàn duǎn zhēn gāng zǒu guò jǐ");
    return longHand + w("；再看短针已经走过了几。", "zài kàn duǎn zhēn yǐ jīng zǒu guò le jǐ");
}

QString clockKey(const ClockTime& t) {
    return QStringLiteral("%1:%2").arg(t.hour).arg(t.minute, 2, 10, QChar('0'));
}

Words moneyHint(const MoneyQuestion& q) {
    const int biggest = q.pieces.empty() ? 0 : q.pieces.front().jiao;
    switch (q.level) {
        case 1:
            return w("从最大的", "cóng zuì dà de") + money(biggest) +
                   w("数起，再把后面的一个一个加上去。",
                     "shǔ qǐ zài bǎ hòu miàn de yí gè yí gè jiā shàng qù");
        case 2:
            if (biggest == 5)
                return w("一个五角就是五个一角。先数五角，再接着一角一角地数。",
                         "yí gè wǔ jiǎo jiù shì wǔ gè yì jiǎo xiān shǔ wǔ jiǎo zài jiē zhe yì jiǎo yì jiǎo "
                         "de shǔ");
            return w("一个一个地数，一个是一角。", "yí gè yí gè de shǔ yí gè shì yì jiǎo");
        default:
            return w("先数元，再数角：几元写在前面，几角写在后面。",
                     "xiān shǔ yuán zài shǔ jiǎo jǐ yuán xiě zài qián miàn jǐ jiǎo xiě zài hòu miàn");
    }
}

Words setClockHint(const ClockTime& t) {
    const int next = t.hour % 12 + 1;
    Words longHand;
    Words shortHand;
    switch (t.minute) {
        case 0:
            longHand = w("长针要指着十二", "cháng zhēn yào zhǐ zhe shí èr");
            shortHand = w("短针要指着", "duǎn zhēn yào zhǐ zhe") + number(t.hour);
            break;
        case 30:
            longHand = w("长针要指着六", "cháng zhēn yào zhǐ zhe liù");
            shortHand = w("短针要在", "duǎn zhēn yào zài") + number(t.hour) + w("和", "hé") + number(next) +
                        w("的中间", "de zhōng jiān");
            break;
        case 15:
            longHand = w("长针要指着三", "cháng zhēn yào zhǐ zhe sān");
            shortHand = w("短针刚走过", "duǎn zhēn gāng zǒu guò") + number(t.hour);
            break;
        default:
            longHand = w("长针要指着九", "cháng zhēn yào zhǐ zhe jiǔ");
            shortHand = w("短针快到", "duǎn zhēn kuài dào") + number(next) + w("了", "le");
            break;
    }
    return clockTime(t.hour, t.minute) + w("：", "") + longHand + w("，", "") + shortHand + w("。", "");
}

int generatePrice(int level, std::mt19937& rng, const int* previous) {
    level = std::clamp(level, 1, 3);
    for (;;) {
        int price;
        if (level == 1)
            price = uniform(rng, 2, 20) * 10;
        else if (level == 2)
            price = uniform(rng, 2, 9);
        else
            price = uniform(rng, 1, 9) * 10 + uniform(rng, 1, 9);
        if (!(previous && price == *previous)) return price;
    }
}

std::vector<Money> paySupply(int level) {
    if (level <= 1) return {{10, false}, {50, true}, {100, true}};
    if (level == 2) return {{1, false}, {5, false}};
    return {{1, false}, {5, false}, {10, false}, {50, true}};
}

Words payHint(int paid, int price) {
    // Nothing on the tray yet: "放了零元" is not how anyone speaks; say where the money goes.
    if (paid <= 0)
        return w("要付", "yào fù") + money(price) +
               w("，托盘里还是空的，把钱放上去吧。", "tuō pán lǐ hái shì kōng de bǎ qián fàng shàng qù ba");
    if (paid > price)
        return w("多了！要付", "duō le yào fù") + money(price) + w("，现在放了", "xiàn zài fàng le") +
               money(paid) +
               w("。点一点托盘里的钱，拿回来一些。", "diǎn yi diǎn tuō pán lǐ de qián ná huí lai yì xiē");
    return w("要付", "yào fù") + money(price) + w("，现在放了", "xiàn zài fàng le") + money(paid) +
           w("，还差一些。", "hái chà yì xiē");
}

Words basketHint(int put, int wanted, const QString& measure, const QString& measurePinyin) {
    const Words m{measure, measurePinyin};
    if (put > wanted)
        return w("一个一个地数一数篮子里的，是不是多了？点一点，拿出来一些。",
                 "yí gè yí gè de shǔ yi shǔ lán zi lǐ de shì bu shì duō le diǎn yi diǎn ná chū lai yì xiē");
    return w("一个一个地数一数篮子里的，还要放", "yí gè yí gè de shǔ yi shǔ lán zi lǐ de hái yào fàng") +
           w("几", "jǐ") + m + w("才够", "cái gòu") + counted(wanted, measure, measurePinyin) + w("？", "");
}

QString moneyKey(const MoneyQuestion& q) {
    return QString::number(q.level) + QStringLiteral(": ") + moneyShown(moneyTotal(q));
}

Words patternHint(const PatternQuestion& q) {
    return w("每", "měi") +
           counted(static_cast<int>(q.unit.size()), QString::fromUtf8("个"), QStringLiteral("gè")) +
           w("是一组，一组一组地重复。从头一组一组地指着念，问号那里轮到谁了？",
             "shì yì zǔ yì zǔ yì zǔ de chóng fù cóng tóu yì zǔ yì zǔ de zhǐ zhe niàn wèn hào nà lǐ lún dào "
             "shéi le");
}

Words countHint(const QString& measure, const QString& measurePinyin) {
    const Words m{measure, measurePinyin};
    // 一 before the measure word takes its changed tone: yí before a fourth tone (一个), else yì (一只).
    int tone = 0;
    for (QChar c : measurePinyin) {
        const int at = QString::fromUtf8("āēīōūǖáéíóúǘǎěǐǒǔǚàèìòùǜ").indexOf(c);
        if (at >= 0) tone = at / 6 + 1;
    }
    const Words yi{QString::fromUtf8("一"), yiBefore(tone)};
    return yi + m + yi + m +
           w("地数，数过的不再数，最后数到几，就有几",
             "de shǔ shǔ guò de bú zài shǔ zuì hòu shǔ dào jǐ jiù yǒu jǐ") +
           m + w("。", "");
}

QString moneyShown(int jiao) {
    const int yuan = jiao / 10, rest = jiao % 10;
    QString text;
    if (yuan > 0) text += QString::number(yuan) + QString::fromUtf8("元");
    if (rest > 0 || yuan == 0) text += QString::number(rest) + QString::fromUtf8("角");
    return text;
}

}  // namespace sxxxs
