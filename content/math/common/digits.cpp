// SPDX-License-Identifier: GPL-3.0-or-later
#include "digits.h"

#include <QLineF>
#include <array>
#include <cmath>

namespace sxxxs {

namespace {

// Points along an arc of a circle or ellipse, angles in degrees counted the mathematical way (0 at the
// right, 90 at the top); the box's y grows downwards, so y = cy − ry·sin(angle).
void arc(Stroke& s, double cx, double cy, double rx, double ry, double from, double to) {
    const double length = std::abs(to - from) * M_PI / 180 * std::max(rx, ry);
    const int n = std::max(2, static_cast<int>(length / 4));
    for (int i = 0; i <= n; ++i) {
        const double a = (from + (to - from) * i / n) * M_PI / 180;
        s.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
}

void line(Stroke& s, QPointF to) {
    const QPointF from = s.empty() ? to : s.back();
    const int n = std::max(1, static_cast<int>(QLineF(from, to).length() / 4));
    for (int i = s.empty() ? 0 : 1; i <= n; ++i) s.push_back(from + (to - from) * (double(i) / n));
}

std::vector<Stroke> build(int digit) {
    std::vector<Stroke> strokes(1);
    Stroke& s = strokes[0];
    switch (digit) {
        case 0:
            arc(s, 50, 80, 38, 68, 90, 450);
            break;
        case 1:
            s.push_back({54, 12});
            line(s, {46, 150});
            break;
        case 2:
            arc(s, 50, 50, 36, 36, 160, -30);
            line(s, {12, 150});
            line(s, {90, 150});
            break;
        case 3:
            arc(s, 48, 44, 34, 32, 155, -90);
            arc(s, 48, 113, 38, 37, 90, -155);
            break;
        case 4:
            s.push_back({64, 12});
            line(s, {12, 112});
            line(s, {92, 112});
            strokes.push_back({{68, 50}});
            line(strokes[1], {68, 150});
            break;
        case 5:
            s.push_back({26, 14});
            line(s, {21, 83});
            arc(s, 50, 108, 38, 38, 140, -145);
            strokes.push_back({{26, 14}});
            line(strokes[1], {84, 14});
            break;
        case 6:
            arc(s, 82, 112, 64, 98, 100, 180);
            arc(s, 52, 112, 34, 36, 180, 540);
            break;
        case 7:
            s.push_back({12, 14});
            line(s, {88, 14});
            line(s, {38, 150});
            break;
        case 8:
            arc(s, 50, 44, 32, 32, 30, 270);
            arc(s, 50, 113, 37, 37, 90, -270);  // its bottom, with the line's width, on the card
            arc(s, 50, 44, 32, 32, 270, 390);
            break;
        case 9:
            arc(s, 50, 48, 34, 36, 0, 360);
            line(s, {82, 150});
            break;
    }
    return strokes;
}

}  // namespace

const std::vector<Stroke>& digitStrokes(int digit) {
    static const std::array<std::vector<Stroke>, 10> all = [] {
        std::array<std::vector<Stroke>, 10> a;
        for (int d = 0; d < 10; ++d) a[d] = build(d);
        return a;
    }();
    return all.at(static_cast<size_t>(digit < 0 || digit > 9 ? 0 : digit));
}

Tracer::Tracer(int digit, double tolerance) : m_digit(digit), m_tolerance(tolerance) {}

bool Tracer::touch(const QPointF& at) {
    if (done()) return false;
    const Stroke& s = digitStrokes(m_digit)[m_stroke];
    // The finger may run a little ahead of the last point passed, never jump to a far part of the
    // line: a stroke traced backwards or a touch on its end does not count.
    bool moved = false;
    const int lookahead = 6;
    for (int i = std::min<int>(m_reached + lookahead, s.size() - 1); i >= m_reached; --i) {
        if (QLineF(s[i], at).length() <= m_tolerance) {
            m_reached = i + 1;
            moved = true;
            break;
        }
    }
    if (m_reached >= static_cast<int>(s.size())) {
        ++m_stroke;
        m_reached = 0;
    }
    return moved;
}

bool Tracer::done() const { return m_stroke >= static_cast<int>(digitStrokes(m_digit).size()); }

}  // namespace sxxxs
