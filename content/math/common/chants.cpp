// SPDX-License-Identifier: GPL-3.0-or-later
#include "chants.h"

#include <algorithm>

namespace sxxxs {

namespace {

Words de() { return {QString::fromUtf8("得"), QString::fromUtf8("dé")}; }

// In a chant the numbers are said as plain numerals, and a product of exactly ten is 一十.
Words chantNumber(int value) {
    if (value == 10) return {QString::fromUtf8("一十"), QString::fromUtf8("yī shí")};
    return number(value);
}

}  // namespace

const std::vector<ChantLine>& multiplicationChant() {
    static const std::vector<ChantLine> lines = [] {
        std::vector<ChantLine> out;
        for (int b = 1; b <= 9; ++b) {
            for (int a = 1; a <= b; ++a) {
                Words w = number(a) + number(b);
                if (a * b < 10) w += de();
                w += chantNumber(a * b);
                out.push_back({a, b, b - 1, a - 1, w});
            }
        }
        return out;
    }();
    return lines;
}

const std::vector<ChantLine>& additionChant() {
    static const std::vector<ChantLine> lines = [] {
        std::vector<ChantLine> out;
        for (int sum = 2; sum <= 10; ++sum) {
            for (int a = 1; a <= sum - a; ++a) {
                const int b = sum - a;
                Words w = number(a) + Words{QString::fromUtf8("加"), QString::fromUtf8("jiā")} + number(b) +
                          de() + number(sum);
                out.push_back({a, b, sum - 2, a - 1, w});
            }
        }
        return out;
    }();
    return lines;
}

Words multiplicationLine(int a, int b) {
    const auto& lines = multiplicationChant();
    const int lo = std::min(a, b), hi = std::max(a, b);
    for (const ChantLine& line : lines)
        if (line.a == lo && line.b == hi) return line.words;
    return {};
}

}  // namespace sxxxs
