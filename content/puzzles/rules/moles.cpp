// SPDX-License-Identifier: GPL-3.0-or-later
#include "moles.h"

#include <algorithm>
#include <limits>

namespace zlkfs::moles {

Pace paceFor(int level) {
    level = std::clamp(level, 1, 8);
    Pace p;
    p.holes = level <= 2 ? 6 : 9;
    p.upMs = std::max(900, 2400 - (level - 1) * 220);
    p.gapMs = std::max(350, 1300 - (level - 1) * 140);
    p.maxUp = level <= 2 ? 1 : level <= 5 ? 2 : 3;
    p.roundMs = 40000;
    return p;
}

Field::Field(const Pace& pace, unsigned seed)
    : m_pace(pace), m_rng(seed), m_holes(static_cast<size_t>(pace.holes)) {}

int Field::upCount() const {
    return static_cast<int>(
        std::count_if(m_holes.begin(), m_holes.end(), [](const Hole& h) { return h.state != State::Down; }));
}

void Field::advance(int ms) {
    // Steps of at most one frame keep state changes in order however long the caller waited.
    while (ms > 0) {
        const int step = std::min(ms, 16);
        ms -= step;
        m_elapsed += step;
        for (Hole& h : m_holes) {
            h.ms += step;
            switch (h.state) {
                case State::Rising:
                    if (h.ms >= kRiseMs) h = {State::Up, h.ms - kRiseMs};
                    break;
                case State::Up:
                    if (h.ms >= m_pace.upMs) h = {State::Sinking, h.ms - m_pace.upMs};
                    break;
                case State::Sinking:
                    if (h.ms >= kSinkMs) h = {State::Down, 0};
                    break;
                case State::Hit:
                    if (h.ms >= kHitMs) h = {State::Down, 0};
                    break;
                case State::Down:
                    break;
            }
        }
        if (over()) continue;  // no new moles once time is up; the ones up sink by themselves
        if (upCount() >= m_pace.maxUp) {
            // The pause before the next mole starts once a hole is free again.
            m_untilNext = std::max(m_untilNext, m_pace.gapMs / 2);
            continue;
        }
        m_untilNext -= step;
        if (m_untilNext > 0) continue;
        std::vector<int> free;
        for (int i = 0; i < static_cast<int>(m_holes.size()); ++i)
            if (m_holes[static_cast<size_t>(i)].state == State::Down && i != m_lastHole) free.push_back(i);
        if (free.empty()) continue;
        const int pick = free[std::uniform_int_distribution<size_t>(0, free.size() - 1)(m_rng)];
        m_holes[static_cast<size_t>(pick)] = {State::Rising, 0};
        m_lastHole = pick;
        ++m_shown;
        const int jitter = std::uniform_int_distribution<int>(0, m_pace.gapMs / 2)(m_rng);
        m_untilNext = m_pace.gapMs + jitter;
    }
}

int Field::quietMs() const {
    int quiet = std::numeric_limits<int>::max();
    for (const Hole& h : m_holes) {
        if (h.state == State::Rising || h.state == State::Sinking || h.state == State::Hit) return 0;
        if (h.state == State::Up) quiet = std::min(quiet, m_pace.upMs - h.ms);
    }
    if (!over()) {
        quiet = std::min(quiet, m_pace.roundMs - m_elapsed);
        // Counted down only while a hole is free (see advance()).
        if (upCount() < m_pace.maxUp) quiet = std::min(quiet, m_untilNext);
    }
    return std::max(0, quiet);
}

bool Field::whack(int index) {
    if (index < 0 || index >= static_cast<int>(m_holes.size())) return false;
    Hole& h = m_holes[static_cast<size_t>(index)];
    // A mole half up or already sinking still counts: small hands are slow.
    if (h.state != State::Rising && h.state != State::Up && h.state != State::Sinking) return false;
    h = {State::Hit, 0};
    ++m_hits;
    return true;
}

double Field::height(int index) const {
    const Hole& h = m_holes[static_cast<size_t>(index)];
    switch (h.state) {
        case State::Rising:
            return std::min(1.0, h.ms / double(kRiseMs));
        case State::Up:
            return 1.0;
        case State::Sinking:
            return std::max(0.0, 1.0 - h.ms / double(kSinkMs));
        case State::Hit:
            return std::max(0.0, 1.0 - h.ms / double(kHitMs));
        case State::Down:
            return 0.0;
    }
    return 0.0;
}

int Field::stars() const {
    if (m_shown == 0) return 1;
    const int percent = m_hits * 100 / m_shown;
    return percent >= 70 ? 3 : percent >= 40 ? 2 : 1;
}

std::vector<QRectF> holeRects(QSizeF stage, int holes, double grassTop) {
    const int cols = 3, rows = std::max(1, holes / cols);
    const double cellW = (stage.width() - 120) / cols;
    // Rows spread from just below the hill's edge to just above the bottom; a hole is a flat ellipse
    // a third as tall as wide, and narrower when the rows stand close.
    // The bottom row's centre stands high enough for the largest hole's lower half and rim to end
    // kHoleMargin above the edge (it ended 5 px short of it before, the rim all but touching).
    constexpr double kMaxW = 170.0;
    const double below = kMaxW * 0.16 + (holeRim(QRectF(0, 0, kMaxW, kMaxW * 0.32)).bottom() - kMaxW * 0.32);
    const double top = grassTop + 45, bottom = stage.height() - kHoleMargin - below;
    const double step = rows > 1 ? (bottom - top) / (rows - 1) : 0;
    const double w = std::min({cellW * 0.72, kMaxW, rows > 1 ? step * 2.2 : 170.0});
    std::vector<QRectF> rects;
    for (int i = 0; i < holes; ++i) {
        const QPointF c(60 + cellW * (i % cols + 0.5),
                        rows > 1 ? top + step * (i / cols) : (top + bottom) / 2);
        rects.push_back(QRectF(c.x() - w / 2, c.y() - w * 0.16, w, w * 0.32));
    }
    return rects;
}

std::vector<Cloud> clouds(QSizeF stage, double skyBottom) {
    const double w = stage.width(), skyTop = kScoreRowBottom, band = std::max(0.0, skyBottom - skyTop);
    const double big = std::min(w * 0.07, band * 0.4), small = big * 0.85;
    // The big one low on the left, over the hill's hollow; the small one high on the right, under the
    // time bar.
    return {{QPointF(w * 0.25, skyTop + big * 0.55 + (band - big * 1.1) * 0.45), big},
            {QPointF(w * 0.7, skyTop + small * 0.55 + 6), small}};
}

}  // namespace zlkfs::moles
