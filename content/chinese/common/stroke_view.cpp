// SPDX-License-Identifier: GPL-3.0-or-later
#include "stroke_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPathStroker>

#include <kit/style.h>

namespace yw {
namespace {

const QColor kFaint{0xD9, 0xCF, 0xC4};
const QColor kGuide{0xEC, 0xE4, 0xDA};
const QColor kHintColor{0xFF, 0xB3, 0x80};
constexpr int kPauseMs = 160;

// The revealed part of a stroke: its outline cut by a wide pen run along the first `fraction` of
// its median, so the stroke grows the way a brush would lay it down.
QPainterPath revealed(const Character& c, int stroke, double fraction) {
    if (fraction >= 1) return c.outlines[size_t(stroke)];
    const Polyline part = partOf(c.medians[size_t(stroke)], fraction);
    QPainterPath pen;
    pen.moveTo(part.front());
    for (size_t i = 1; i < part.size(); ++i) pen.lineTo(part[i]);
    QPainterPathStroker stroker;
    stroker.setWidth(170);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return c.outlines[size_t(stroke)].intersected(stroker.createStroke(pen));
}

}  // namespace

StrokeView::StrokeView(QWidget* parent) : QWidget(parent) {
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, &StrokeView::tick);
    m_clock.start();
    setMouseTracking(false);
}

void StrokeView::setCharacter(const Character& character) {
    m_char = character;
    m_first = 0;
    m_last = character.strokeCount() - 1;
    m_highlight = -1;
    showWhole();
}

void StrokeView::setHighlight(int stroke) {
    m_highlight = stroke;
    update();
}

void StrokeView::setFocusStrokes(int first, int last) {
    if (!m_char) return;
    m_first = std::clamp(first, 0, m_char->strokeCount() - 1);
    m_last = std::clamp(last, m_first, m_char->strokeCount() - 1);
    update();
}

void StrokeView::showWhole() {
    m_mode = Mode::Whole;
    m_timer.stop();
    m_line.clear();
    m_fading.clear();
    m_hint = -1;
    update();
}

void StrokeView::animate() {
    if (!m_char) return;
    m_mode = Mode::Animating;
    m_next = m_first;
    m_fraction = 0;
    m_hint = -1;
    m_line.clear();
    m_fading.clear();
    m_phaseStart = m_clock.elapsed();
    m_timer.start();
    update();
}

void StrokeView::startWriting() {
    if (!m_char) return;
    m_mode = Mode::Writing;
    m_next = m_first;
    m_hint = -1;
    m_line.clear();
    m_fading.clear();
    m_timer.stop();
    update();
}

double StrokeView::strokeDuration(int stroke) const {
    return 260.0 + 0.75 * polylineLength(m_char->medians[size_t(stroke)]);
}

void StrokeView::tick() {
    const qint64 now = m_clock.elapsed();
    bool busy = false;
    if (m_mode == Mode::Animating && m_char) {
        busy = true;
        const double t = double(now - m_phaseStart);
        const double d = strokeDuration(m_next);
        m_fraction = std::min(1.0, t / d);
        if (t >= d + kPauseMs) {
            if (m_next >= m_last) {
                m_mode = Mode::Whole;
                busy = false;
                emit animationFinished();
            } else {
                ++m_next;
                m_fraction = 0;
                m_phaseStart = now;
            }
        }
    }
    if (m_hint >= 0 && m_char) {
        busy = true;
        // Shown again at half speed: the child is meant to watch this one.
        m_hintFraction = std::min(1.0, double(now - m_phaseStart) / (1.6 * strokeDuration(m_hint)));
        if (now - m_phaseStart > 1.6 * strokeDuration(m_hint) + 700) m_hint = -1;
    }
    if (!m_fading.isEmpty()) {
        m_fade = std::max(0.0, m_fade - 0.04);
        if (m_fade <= 0) m_fading.clear();
        busy = true;
    }
    if (!busy) m_timer.stop();
    update();
}

void StrokeView::startHint(int stroke) {
    m_hint = stroke;
    m_hintFraction = 0;
    m_phaseStart = m_clock.elapsed();
    m_timer.start();
}

QRectF StrokeView::gridRect() const {
    const double side = std::min(width(), height()) - 4;
    return QRectF((width() - side) / 2, (height() - side) / 2, side, side);
}

QTransform StrokeView::transform() const {
    const QRectF r = gridRect();
    return boxToWidget(r.topLeft(), r.width());
}

void StrokeView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF grid = gridRect();
    p.fillRect(grid, Qt::white);
    kit::style::drawTianGrid(p, grid);
    if (!m_char) return;

    p.save();
    p.setTransform(transform(), true);
    p.setPen(Qt::NoPen);
    const Character& c = *m_char;
    for (int k = 0; k < c.strokeCount(); ++k) {
        const bool context = k < m_first || k > m_last;
        QColor colour = kit::style::kInk;
        bool drawn = true;
        if (context) {
            colour = kFaint;
        } else if (m_mode == Mode::Animating) {
            if (k > m_next) colour = kGuide;
            if (k == m_next) {
                p.setBrush(kGuide);
                p.drawPath(c.outlines[size_t(k)]);
                p.setBrush(k == m_highlight ? kit::style::kAccent : kit::style::kInk);
                p.drawPath(revealed(c, k, m_fraction));
                drawn = false;
            }
        } else if (m_mode == Mode::Writing) {
            if (k >= m_next) colour = kGuide;
        }
        if (k == m_highlight && colour == kit::style::kInk) colour = kit::style::kAccent;
        if (drawn) {
            p.setBrush(colour);
            p.drawPath(c.outlines[size_t(k)]);
        }
    }
    if (m_hint >= 0) {
        p.setBrush(kHintColor);
        p.drawPath(revealed(c, m_hint, m_hintFraction));
    }
    p.restore();

    const double penWidth = std::max(6.0, grid.width() * 0.045);
    if (!m_fading.isEmpty()) {
        QColor c(0xB0, 0xA8, 0xA0);
        c.setAlphaF(m_fade);
        p.setPen(QPen(c, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(m_fading);
    }
    if (!m_line.isEmpty()) {
        p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(m_line);
    }
}

void StrokeView::mousePressEvent(QMouseEvent* event) {
    if (m_mode != Mode::Writing || event->button() != Qt::LeftButton) return;
    m_line.clear();
    m_line << event->position();
    update();
}

void StrokeView::mouseMoveEvent(QMouseEvent* event) {
    if (m_mode != Mode::Writing || m_line.isEmpty()) return;
    m_line << event->position();
    update();
}

void StrokeView::mouseReleaseEvent(QMouseEvent* event) {
    if (m_mode != Mode::Writing || m_line.isEmpty()) return;
    m_line << event->position();
    finishLine();
}

Judgement StrokeView::judgeWidgetLine(const QPolygonF& line) {
    m_line = line;
    Judgement j;
    QElapsedTimer timer;
    timer.start();
    const QTransform back = transform().inverted();
    Polyline drawn;
    drawn.reserve(size_t(line.size()));
    for (const QPointF& p : line) drawn.push_back(back.map(p));
    j = judgeStroke(drawn, *m_char, m_next);
    m_judgeNs = timer.nsecsElapsed();
    return j;
}

void StrokeView::finishLine() {
    if (!m_char) return;
    const Judgement j = judgeWidgetLine(m_line);
    if (j.verdict == Verdict::Right) {
        m_line.clear();
        ++m_next;
        update();
        emit judged(j);
        if (m_next > m_last) {
            m_mode = Mode::Whole;
            emit writingDone();
        }
        return;
    }
    m_fading = m_line;
    m_fade = 1.0;
    m_line.clear();
    startHint(m_next);
    emit judged(j);
}

}  // namespace yw
