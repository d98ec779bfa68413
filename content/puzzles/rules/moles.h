// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whack-a-mole (打地鼠): moles rise from holes, stay up a while and sink again; a touch on a mole
// that is up counts. Time runs in milliseconds through advance(), so the widget drives it from its
// frame timer and tests drive it directly.
#include <QRectF>
#include <QSizeF>
#include <random>
#include <vector>

namespace zlkfs::moles {

// How a level plays. Level 1 is calm: one mole at a time, long up, long pauses.
struct Pace {
    int holes;    // 6 or 9
    int upMs;     // how long a mole stays fully up
    int gapMs;    // pause before the next mole rises (per free slot)
    int maxUp;    // moles up at the same time at most
    int roundMs;  // length of the round
};
Pace paceFor(int level);  // level >= 1; later levels are faster, never frantic

// Where the holes are dug: three to a row, every row on the meadow (below `grassTop`, the highest
// point of the drawn hill), each hole with its rim (holeRim()) at least kHoleMargin inside the
// stage, none touching another. All in the page's logical units, the same at every screen scale.
std::vector<QRectF> holeRects(QSizeF stage, int holes, double grassTop);
// The earth thrown up around a hole, drawn a little wider and lower than the hole itself.
inline QRectF holeRim(const QRectF& hole) { return hole.adjusted(-8, -6, 8, 8); }
inline constexpr double kHoleMargin = 24;

// The two clouds of the moles' sky: their centres and sizes (the `s` of drawCloud()), in the band
// between the score row along the top and the hill's crest (`skyBottom`), so that neither is cut by
// the page's top edge, where the header begins.
struct Cloud {
    QPointF centre;
    double size;
    // What drawCloud() covers: three ellipses, the widest reaching 1.35 sizes to the right.
    QRectF bounds() const {
        return QRectF(centre.x() - size * 1.25, centre.y() - size * 0.55, size * 2.6, size * 1.1);
    }
};
std::vector<Cloud> clouds(QSizeF stage, double skyBottom);
inline constexpr double kScoreRowBottom = 64;  // the score and the time bar stay above this

enum class State { Down, Rising, Up, Sinking, Hit };

struct Hole {
    State state = State::Down;
    int ms = 0;  // time spent in the current state
};

inline constexpr int kRiseMs = 260;
inline constexpr int kSinkMs = 260;
inline constexpr int kHitMs = 450;

class Field {
public:
    Field(const Pace& pace, unsigned seed);

    void advance(int ms);
    // A touch on hole `index`: true (and counted) when a mole was there to be hit.
    bool whack(int index);

    const std::vector<Hole>& holes() const { return m_holes; }
    // 0 (hidden) .. 1 (fully up): how far the mole of a hole shows, for drawing.
    double height(int index) const;
    int hits() const { return m_hits; }
    int shown() const { return m_shown; }  // moles that have risen so far
    int elapsedMs() const { return m_elapsed; }
    bool over() const { return m_elapsed >= m_pace.roundMs; }
    // For how many ms from now nothing changes by itself (no mole rises, sinks or comes, the round
    // does not end): 0 while a mole moves. A caller may sleep that long between frames.
    int quietMs() const;
    const Pace& pace() const { return m_pace; }
    // 3 stars for hitting 70 % of the moles shown, 2 for 40 %, else 1.
    int stars() const;

private:
    Pace m_pace;
    std::mt19937 m_rng;
    std::vector<Hole> m_holes;
    int m_elapsed = 0;
    int m_untilNext = 600;
    int m_hits = 0;
    int m_shown = 0;
    int m_lastHole = -1;
    int upCount() const;
};

}  // namespace zlkfs::moles
