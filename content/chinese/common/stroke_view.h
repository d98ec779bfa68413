// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A character on a 田字格 grid: shown whole, animated stroke by stroke in writing order, or written
// by the child with the mouse, each stroke judged on release (order, direction and place). A wrong
// stroke is answered by showing the right one again, slowly, in a soft colour.
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <optional>

#include "stroke_check.h"
#include "strokes.h"

namespace yw {

class StrokeView : public QWidget {
    Q_OBJECT
public:
    explicit StrokeView(QWidget* parent = nullptr);

    void setCharacter(const Character& character);
    const std::optional<Character>& character() const { return m_char; }
    // A stroke drawn in the accent colour whatever the mode (-1: none).
    void setHighlight(int stroke);
    // Strokes outside [first, last] are drawn faint, as context (认识笔画 shows one stroke in its
    // character). Default: every stroke.
    void setFocusStrokes(int first, int last);

    void showWhole();
    // Animates the focused strokes in order; animationFinished() at the end.
    void animate();
    // The child writes the focused strokes one by one. The strokes before them are drawn as given.
    void startWriting();
    bool writing() const { return m_mode == Mode::Writing; }
    int nextStroke() const { return m_next; }

    // Duration of the last judgement (release to verdict), for the benchmark.
    qint64 lastJudgeNanoseconds() const { return m_judgeNs; }
    // Judges a line as if the child had drawn it (in widget coordinates), for tests and benchmarks.
    Judgement judgeWidgetLine(const QPolygonF& line);

signals:
    void animationFinished();
    void judged(const yw::Judgement& judgement);
    void writingDone();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    enum class Mode { Whole, Animating, Writing };
    QRectF gridRect() const;
    QTransform transform() const;
    void tick();
    void startHint(int stroke);
    void finishLine();
    double strokeDuration(int stroke) const;

    std::optional<Character> m_char;
    Mode m_mode = Mode::Whole;
    int m_first = 0, m_last = -1;
    int m_highlight = -1;
    int m_next = 0;         // Animating: stroke being drawn; Writing: stroke expected next
    double m_fraction = 0;  // how much of the animated stroke shows
    int m_hint = -1;        // Writing: the stroke being shown again after a mistake
    double m_hintFraction = 0;
    QPolygonF m_line;    // what the child is drawing, widget coordinates
    QPolygonF m_fading;  // a wrong line, fading out
    double m_fade = 0;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_phaseStart = 0;
    qint64 m_judgeNs = 0;
};

}  // namespace yw
