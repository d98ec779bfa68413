// SPDX-License-Identifier: GPL-3.0-or-later
#include "stroke_check.h"

#include <QLineF>
#include <algorithm>
#include <cmath>
#include <limits>

namespace yw {
namespace {

constexpr int kSamples = 24;
constexpr double kPi = 3.14159265358979323846;

double meanDistance(const Polyline& a, const Polyline& b) {
    double sum = 0;
    for (size_t i = 0; i < a.size(); ++i) sum += QLineF(a[i], b[i]).length();
    return sum / double(a.size());
}

QPointF centroid(const Polyline& line) {
    QPointF c;
    for (const QPointF& p : line) c += p;
    return c / double(line.size());
}

// The sum of the absolute turns along the line, in radians: a stroke turns a few times at most, a
// scribble turns over and over.
double turning(const Polyline& line) {
    double total = 0;
    for (size_t i = 2; i < line.size(); ++i) {
        const QPointF a = line[i - 1] - line[i - 2];
        const QPointF b = line[i] - line[i - 1];
        if (QLineF(QPointF(), a).length() < 1e-6 || QLineF(QPointF(), b).length() < 1e-6) continue;
        const double angle = std::atan2(a.x() * b.y() - a.y() * b.x(), a.x() * b.x() + a.y() * b.y());
        total += std::abs(angle);
    }
    return total;
}

// How differently the two lines head, segment by segment: the mean absolute angle between their
// directions on a coarse resampling, in radians. A straight diagonal drawn for 横折 lies close to
// the corner's median but heads the wrong way along both halves.
double headingDifference(const Polyline& a, const Polyline& b) {
    const Polyline ra = resample(a, 9), rb = resample(b, 9);
    double sum = 0;
    int n = 0;
    for (size_t i = 1; i < ra.size() && i < rb.size(); ++i) {
        const QPointF da = ra[i] - ra[i - 1], db = rb[i] - rb[i - 1];
        if (QLineF(QPointF(), da).length() < 1e-6 || QLineF(QPointF(), db).length() < 1e-6) continue;
        sum += std::abs(std::atan2(da.x() * db.y() - da.y() * db.x(), da.x() * db.x() + da.y() * db.y()));
        ++n;
    }
    return n ? sum / n : 0;
}

// Short strokes (点, 提) leave a child's hand less room to be straight: their heading may stray more.
double headingLimit(double medianLength) { return medianLength < 220 ? 0.85 : 0.55; }

// The drawn line (resampled) follows this median closely enough in place and in heading.
bool follows(const Polyline& line, const Polyline& drawn, const Polyline& median,
             double* distance = nullptr) {
    const double length = polylineLength(median);
    const double d = meanDistance(line, resample(median, kSamples));
    if (distance) *distance = d;
    return d <= strokeTolerance(length) && headingDifference(drawn, median) <= headingLimit(length);
}

// The drawn line with the hand's quick tremble averaged out: evenly resampled, then each point the
// mean of its neighbours.
Polyline smoothed(const Polyline& drawn) {
    const Polyline even = resample(drawn, 48);
    Polyline out(even.size());
    for (size_t i = 0; i < even.size(); ++i) {
        QPointF sum;
        int n = 0;
        for (size_t k = i >= 3 ? i - 3 : 0; k <= std::min(even.size() - 1, i + 3); ++k, ++n) sum += even[k];
        out[i] = sum / n;
    }
    return out;
}

}  // namespace

double strokeTolerance(double medianLength) { return 110.0 + 0.1 * medianLength; }

Judgement judgeStroke(const Polyline& drawn, const Character& character, int expected) {
    Judgement j;
    j.stroke = expected;
    if (expected < 0 || expected >= character.strokeCount()) return j;
    const Polyline& median = character.medians[size_t(expected)];
    const double medianLength = polylineLength(median);
    const double drawnLength = polylineLength(drawn);
    const Polyline line = resample(drawn, kSamples);
    const Polyline want = resample(median, kSamples);
    const double tolerance = strokeTolerance(medianLength);

    j.distance = line.empty() ? 0 : meanDistance(line, want);
    if (drawn.size() < 2 || drawnLength < std::min(40.0, medianLength * 0.5)) {
        j.verdict = Verdict::TooShort;
        return j;
    }
    // A scrawl: much longer than the stroke and turning round and round. Measured on a coarse
    // resampling, so the small tremble of a child's hand does not count as turning.
    // Samples no closer than 40 units, so that a short stroke's tremble is not counted either.
    const int samples = std::clamp(int(drawnLength / 40), 3, 12);
    const double extraTurning =
        turning(resample(smoothed(drawn), samples)) - turning(resample(median, samples));
    if (extraTurning > 1.6 * kPi || drawnLength > 2.5 * medianLength + 250) {
        j.verdict = Verdict::Scribble;
        return j;
    }

    if (follows(line, drawn, median)) {
        j.verdict = Verdict::Right;
        return j;
    }
    const Polyline backwards(median.rbegin(), median.rend());
    if (follows(line, drawn, backwards)) {
        j.verdict = Verdict::Reversed;
        return j;
    }
    // Another stroke of the character, drawn out of turn (a later one, or one already written).
    double best = std::numeric_limits<double>::max();
    for (int k = 0; k < character.strokeCount(); ++k) {
        double d = 0;
        if (k != expected && follows(line, drawn, character.medians[size_t(k)], &d) && d < best) {
            best = d;
            j.stroke = k;
        }
    }
    if (j.stroke != expected) {
        j.verdict = Verdict::OtherStroke;
        return j;
    }
    // The right shape somewhere else: compare with both lines moved onto the same centre.
    const QPointF shift = centroid(want) - centroid(line);
    Polyline moved = line;
    for (QPointF& p : moved) p += shift;
    const bool sameShape = meanDistance(moved, want) <= tolerance * 0.8 &&
                           headingDifference(drawn, median) <= headingLimit(medianLength);
    j.verdict = sameShape ? Verdict::Misplaced : Verdict::WrongShape;
    return j;
}

const char* verdictWords(Verdict verdict) {
    switch (verdict) {
        case Verdict::Right:
            return "写对了！";
        case Verdict::Reversed:
            return "方向反了，从头开始写。";
        case Verdict::OtherStroke:
            return "先写这一笔，看好顺序。";
        case Verdict::Misplaced:
            return "位置不对，写在这里。";
        case Verdict::WrongShape:
            return "再看一看这一笔的样子。";
        case Verdict::Scribble:
            return "慢慢写，一笔一笔来。";
        case Verdict::TooShort:
            return "笔画太短了，再写长一点。";
    }
    return "";
}

const char* verdictPinyin(Verdict verdict) {
    switch (verdict) {
        case Verdict::Right:
            return "xiě duì le";
        case Verdict::Reversed:
            return "fāng xiàng fǎn le cóng tóu kāi shǐ xiě";
        case Verdict::OtherStroke:
            return "xiān xiě zhè yì bǐ kàn hǎo shùn xù";
        case Verdict::Misplaced:
            return "wèi zhì bú duì xiě zài zhè lǐ";
        case Verdict::WrongShape:
            return "zài kàn yi kàn zhè yì bǐ de yàng zi";
        case Verdict::Scribble:
            return "màn màn xiě yì bǐ yì bǐ lái";
        case Verdict::TooShort:
            return "bǐ huà tài duǎn le zài xiě cháng yì diǎn";
    }
    return "";
}

}  // namespace yw
