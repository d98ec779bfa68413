// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How each digit is written, stroke by stroke, in the order children are taught (4 and 5 take two
// strokes: 4 the slant and bar first, then the down stroke; 5 the down stroke and belly first, then
// the top bar), and the tracing rule: a stroke is done when the finger has passed along all of it
// in its direction.
#include <QPointF>
#include <vector>

namespace sxxxs {

// Points of a box 100 wide and 160 tall, y downwards.
using Stroke = std::vector<QPointF>;
inline constexpr double kDigitBoxWidth = 100, kDigitBoxHeight = 160;
// The tracing line's width in box units, and how far the card reaches beyond the box: every stroke
// with its width stays on the card (8's lower loop once ran over its bottom edge).
inline constexpr double kDigitPenWidth = 22, kDigitCardMarginX = 7, kDigitCardMarginY = 2;

// The strokes of digit 0–9, each an ordered polyline with points about 4 units apart.
const std::vector<Stroke>& digitStrokes(int digit);

// Follows a child's tracing of one digit.
class Tracer {
public:
    // `tolerance`: how far (in box units) the finger may stray from the line and still count.
    explicit Tracer(int digit, double tolerance = 16);
    // A finger position (box units). Returns true when it moved the tracing on.
    bool touch(const QPointF& at);
    // The finger was lifted: the stroke in progress stays where it got to.
    int stroke() const { return m_stroke; }    // the stroke being traced (== strokes when done)
    int reached() const { return m_reached; }  // points of that stroke passed so far
    bool done() const;
    int digit() const { return m_digit; }

private:
    int m_digit;
    double m_tolerance;
    int m_stroke = 0;
    int m_reached = 0;
};

}  // namespace sxxxs
