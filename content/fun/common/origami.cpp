// SPDX-License-Identifier: GPL-3.0-or-later
#include "origami.h"

#include <QJsonArray>
#include <QPainterPath>
#include <QtMath>
#include <algorithm>

#include <kit/data.h>
#include <kit/style.h>

namespace ylzhs::origami {

namespace {

qreal side(const QLineF& line, const QPointF& p) {
    const QPointF d = line.p2() - line.p1();
    const QPointF v = p - line.p1();
    return d.x() * v.y() - d.y() * v.x();
}

// The part of a convex polygon on the side of `line` whose sign is `sign` (Sutherland–Hodgman).
std::vector<QPointF> clip(const std::vector<QPointF>& poly, const QLineF& line, qreal sign) {
    std::vector<QPointF> out;
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const QPointF& a = poly[i];
        const QPointF& b = poly[(i + 1) % n];
        const qreal sa = side(line, a) * sign;
        const qreal sb = side(line, b) * sign;
        if (sa >= 0) out.push_back(a);
        if ((sa > 0 && sb < 0) || (sa < 0 && sb > 0)) {
            const qreal t = sa / (sa - sb);
            out.push_back(a + (b - a) * t);
        }
    }
    // Drop repeated points and slivers.
    std::vector<QPointF> clean;
    for (const auto& p : out)
        if (clean.empty() || QLineF(clean.back(), p).length() > 1e-6) clean.push_back(p);
    if (clean.size() > 1 && QLineF(clean.front(), clean.back()).length() < 1e-6) clean.pop_back();
    qreal area = 0;
    for (size_t i = 0; i < clean.size(); ++i) {
        const QPointF& a = clean[i];
        const QPointF& b = clean[(i + 1) % clean.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    if (clean.size() < 3 || std::abs(area) < 1e-3) return {};
    return clean;
}

QPointF reflect(const QPointF& p, const QLineF& line, double t = 1) {
    // Turning about the fold line, seen from above: the distance to the line shrinks by cos(πt).
    const QPointF d = (line.p2() - line.p1()) / line.length();
    const QPointF n(-d.y(), d.x());
    const QPointF v = p - line.p1();
    const qreal dist = v.x() * n.x() + v.y() * n.y();
    return p - n * (dist * (1 - std::cos(M_PI * t)));
}

QPointF point(const QJsonValue& v) {
    const QJsonArray a = v.toArray();
    return QPointF(a.at(0).toDouble(), a.at(1).toDouble());
}

std::vector<QPointF> points(const QJsonValue& v) {
    std::vector<QPointF> out;
    const QJsonArray a = v.toArray();
    for (int i = 0; i + 1 < a.size(); i += 2) out.emplace_back(a.at(i).toDouble(), a.at(i + 1).toDouble());
    return out;
}

QRectF bounds(const Paper& paper) {
    QRectF r;
    for (const auto& piece : paper)
        for (const auto& p : piece.points) r = r.united(QRectF(p, QSizeF(0.001, 0.001)));
    return r;
}

}  // namespace

QRectF extent(const Paper& paper, const std::vector<Mark>* marks) {
    QRectF r = bounds(paper);
    if (marks)
        for (const Mark& m : *marks)
            for (const QPointF& pt : m.points)
                r = r.united(QRectF(pt - QPointF(m.size, m.size), QSizeF(2 * m.size, 2 * m.size)));
    return r;
}

std::optional<Model> parseModel(const QJsonObject& o, QString* error) {
    Model m;
    m.title = o.value(QStringLiteral("title")).toString();
    m.titlePinyin = o.value(QStringLiteral("titlePy")).toString();
    m.colour = QColor(o.value(QStringLiteral("colour")).toString());
    m.startWhite = o.value(QStringLiteral("start")).toString() != QLatin1String("colour");
    if (o.value(QStringLiteral("diamond")).toBool()) {
        m.start[0] = {100, 0};
        m.start[1] = {200, 100};
        m.start[2] = {100, 200};
        m.start[3] = {0, 100};
    } else {
        m.start[0] = {0, 0};
        m.start[1] = {200, 0};
        m.start[2] = {200, 200};
        m.start[3] = {0, 200};
    }
    for (const auto& v : o.value(QStringLiteral("steps")).toArray()) {
        const QJsonObject s = v.toObject();
        Step step;
        step.text = s.value(QStringLiteral("text")).toString();
        step.textPinyin = s.value(QStringLiteral("textPy")).toString();
        if (s.contains(QStringLiteral("fold"))) {
            const auto line = points(s.value(QStringLiteral("fold")));
            if (line.size() != 2) break;
            step.line = QLineF(line[0], line[1]);
            step.moving = point(s.value(QStringLiteral("move")));
            step.behind = s.value(QStringLiteral("behind")).toBool();
            for (const auto& t : s.value(QStringLiteral("only")).toArray()) step.only << t.toString();
            step.setTag = s.value(QStringLiteral("tag")).toString();
        } else if (s.value(QStringLiteral("turn")).toBool()) {
            step.kind = Step::Kind::TurnOver;
        } else if (s.contains(QStringLiteral("draw"))) {
            step.kind = Step::Kind::Draw;
            for (const auto& mv : s.value(QStringLiteral("draw")).toArray()) {
                const QJsonObject mo = mv.toObject();
                Mark mark;
                const QString kind = mo.value(QStringLiteral("kind")).toString();
                mark.kind = kind == QLatin1String("line")    ? Mark::Kind::Line
                            : kind == QLatin1String("shape") ? Mark::Kind::Shape
                                                             : Mark::Kind::Dot;
                mark.points = points(mo.value(QStringLiteral("at")));
                mark.size = mo.value(QStringLiteral("size")).toDouble(4);
                mark.colour = QColor(mo.value(QStringLiteral("colour")).toString(QStringLiteral("#3a2e28")));
                step.marks.push_back(mark);
            }
        } else if (s.contains(QStringLiteral("shape"))) {
            step.kind = Step::Kind::Shape;
            for (const auto& pv : s.value(QStringLiteral("shape")).toArray()) {
                const QJsonObject po = pv.toObject();
                Piece piece{points(po.value(QStringLiteral("at"))),
                            po.value(QStringLiteral("white")).toBool(),
                            po.value(QStringLiteral("tag")).toString()};
                if (piece.points.size() < 3) {
                    if (error)
                        *error = QStringLiteral("%1: a piece with fewer than three corners").arg(m.title);
                    return std::nullopt;
                }
                step.shape.push_back(piece);
            }
            const auto creases = points(s.value(QStringLiteral("creases")));
            for (size_t i = 0; i + 1 < creases.size(); i += 2)
                step.creases.emplace_back(creases[i], creases[i + 1]);
            const auto arrows = points(s.value(QStringLiteral("arrows")));
            for (size_t i = 0; i + 1 < arrows.size(); i += 2)
                step.arrows.push_back({arrows[i], arrows[i + 1]});
            if (step.shape.empty()) {
                if (error) *error = QStringLiteral("%1: a shaped step without paper").arg(m.title);
                return std::nullopt;
            }
        } else {
            if (error)
                *error = QStringLiteral("%1: a step that is neither a fold, a turn, a shape nor a drawing")
                             .arg(m.title);
            return std::nullopt;
        }
        if (step.text.isEmpty()) {
            if (error) *error = QStringLiteral("%1: a step without words").arg(m.title);
            return std::nullopt;
        }
        m.steps.push_back(step);
    }
    if (m.title.isEmpty() || m.steps.empty() || !m.colour.isValid()) {
        if (error) *error = QStringLiteral("a model without a title, colour or steps");
        return std::nullopt;
    }
    return m;
}

std::vector<Model> loadModels(const QString& file, QString* error, bool drafts) {
    std::vector<Model> out;
    const auto doc = kit::data::readJson(file, error);
    if (!doc) return out;
    for (const auto& v : doc->object().value(QStringLiteral("models")).toArray()) {
        if (!drafts && v.toObject().value(QStringLiteral("draft")).toBool()) continue;
        auto m = parseModel(v.toObject(), nullptr);
        if (!m) {
            if (error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
            return {};
        }
        out.push_back(*m);
    }
    if (out.empty() && error) *error = QStringLiteral("内容文件损坏：%1").arg(file);
    return out;
}

Paper startPaper(const Model& m) {
    Piece square;
    square.points.assign(std::begin(m.start), std::end(m.start));
    square.white = m.startWhite;
    square.tag = QStringLiteral("paper");
    return {square};
}

Paper applyStep(const Paper& paper, const Step& step) {
    if (step.kind == Step::Kind::Draw) return paper;
    if (step.kind == Step::Kind::Shape) return step.shape;
    if (step.kind == Step::Kind::TurnOver) {
        // Mirrored about the vertical line through the middle of the square; the stack reverses.
        Paper out;
        for (auto it = paper.rbegin(); it != paper.rend(); ++it) {
            Piece p = *it;
            for (auto& pt : p.points) pt.setX(200 - pt.x());
            std::reverse(p.points.begin(), p.points.end());
            p.white = !p.white;
            out.push_back(p);
        }
        return out;
    }
    const qreal movingSign = side(step.line, step.moving) > 0 ? 1 : -1;
    Paper stay, moved;
    for (const Piece& piece : paper) {
        const bool movable = step.only.isEmpty() || step.only.contains(piece.tag);
        if (!movable) {
            stay.push_back(piece);
            continue;
        }
        auto keep = clip(piece.points, step.line, -movingSign);
        auto flap = clip(piece.points, step.line, movingSign);
        if (!keep.empty()) stay.push_back({keep, piece.white, piece.tag});
        if (!flap.empty()) {
            Piece f{flap, !piece.white, step.setTag.isEmpty() ? piece.tag : step.setTag};
            for (auto& pt : f.points) pt = reflect(pt, step.line);
            std::reverse(f.points.begin(), f.points.end());
            moved.push_back(f);
        }
    }
    // The flap's layers land in reverse order: what was on top of it is now underneath.
    std::reverse(moved.begin(), moved.end());
    Paper out;
    if (step.behind) {
        out = moved;
        out.insert(out.end(), stay.begin(), stay.end());
    } else {
        out = stay;
        out.insert(out.end(), moved.begin(), moved.end());
    }
    return out;
}

std::vector<Paper> states(const Model& m) {
    std::vector<Paper> out{startPaper(m)};
    for (const Step& s : m.steps) out.push_back(applyStep(out.back(), s));
    return out;
}

std::vector<Mark> marksBefore(const Model& m, int state) {
    std::vector<Mark> out;
    for (int i = 0; i < state && i < static_cast<int>(m.steps.size()); ++i)
        out.insert(out.end(), m.steps[i].marks.begin(), m.steps[i].marks.end());
    return out;
}

void paint(QPainter& p, const QRectF& area, const Model& m, const Paper& paper, const Step* next, double t,
           const std::vector<Mark>* marks, bool fitPaper) {
    // One scale for every state of the model, centred on the square's middle.
    static const QRectF square(-10, -10, 220, 220);
    QRectF all = square;
    for (const Paper& s : states(m)) all = all.united(bounds(s));
    const qreal half = std::max({100 - all.left(), all.right() - 100, 100 - all.top(), all.bottom() - 100});
    const qreal scale = std::min(area.width(), area.height()) / (2 * half + 16);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(area.center());
    if (fitPaper) {
        const QRectF own = extent(paper, marks).adjusted(-6, -6, 6, 6);
        const qreal s = std::min(area.width() / own.width(), area.height() / own.height());
        p.scale(s, s);
        p.translate(-own.center());
    } else {
        p.scale(scale, scale);
        p.translate(-100, -100);
    }

    const QColor front = m.colour;
    const QColor back(0xFA, 0xFA, 0xF5);
    const QPen edge(front.darker(170), 1.6 / scale * 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    auto drawPiece = [&](const std::vector<QPointF>& pts, bool white) {
        QPolygonF poly;
        for (const auto& pt : pts) poly << pt;
        p.setPen(edge);
        p.setBrush(white ? back : front);
        p.drawPolygon(poly);
    };

    auto drawArrow = [&](const QPointF& from, const QPointF& to, const QPointF& bulge) {
        QPainterPath arrow;
        arrow.moveTo(from);
        arrow.quadTo(bulge, to);
        p.setPen(QPen(kit::style::kAccent, 3.2 / scale * 1.6, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arrow);
        // The arrow head at `to`, along the curve's last direction.
        const QPointF dir = (to - bulge) / std::max<qreal>(1e-6, QLineF(bulge, to).length());
        const QPointF perp(-dir.y(), dir.x());
        const qreal h = 10;
        QPolygonF head;
        head << to << to - dir * h + perp * h * 0.6 << to - dir * h - perp * h * 0.6;
        p.setPen(Qt::NoPen);
        p.setBrush(kit::style::kAccent);
        p.drawPolygon(head);
    };
    auto drawCreases = [&](const std::vector<QLineF>& lines, bool behind) {
        // The paper's outline as the union of its pieces: added as subpaths, two layers lying on each
        // other would cancel out as a hole, and the line would vanish wherever the paper is doubled.
        QPainterPath region;
        for (const auto& piece : paper) {
            QPolygonF poly;
            for (const auto& pt : piece.points) poly << pt;
            QPainterPath one;
            one.addPolygon(poly);
            one.closeSubpath();
            region = region.united(one);
        }
        p.save();
        p.setClipPath(region);
        p.setPen(QPen(QColor(0x1E, 0x88, 0xE5), 3.2 / scale * 1.6, behind ? Qt::DashDotLine : Qt::DashLine,
                      Qt::RoundCap));
        for (const QLineF& line : lines) p.drawLine(line);
        p.restore();
    };

    if (next && t > 0 && t < 1 && next->kind == Step::Kind::Shape) {
        // A fold the flat engine cannot move: the paper before fades into the paper after.
        p.setOpacity(1 - t);
        for (const Piece& piece : paper) drawPiece(piece.points, piece.white);
        p.setOpacity(t);
        for (const Piece& piece : next->shape) drawPiece(piece.points, piece.white);
        p.setOpacity(1);
    } else if (next && t > 0 && t < 1 && next->kind == Step::Kind::TurnOver) {
        const qreal c = std::cos(M_PI * t);
        const bool flipped = c < 0;
        std::vector<const Piece*> order;
        for (const auto& piece : paper) order.push_back(&piece);
        if (flipped) std::reverse(order.begin(), order.end());
        for (const Piece* piece : order) {
            std::vector<QPointF> pts;
            for (const auto& pt : piece->points) pts.emplace_back(100 + (pt.x() - 100) * c, pt.y());
            drawPiece(pts, flipped ? !piece->white : piece->white);
        }
    } else if (next && t > 0 && t < 1 && next->kind == Step::Kind::Fold) {
        const qreal sign = side(next->line, next->moving) > 0 ? 1 : -1;
        std::vector<std::pair<std::vector<QPointF>, bool>> stay, moving;
        for (const Piece& piece : paper) {
            const bool movable = next->only.isEmpty() || next->only.contains(piece.tag);
            if (!movable) {
                stay.push_back({piece.points, piece.white});
                continue;
            }
            auto keep = clip(piece.points, next->line, -sign);
            auto flap = clip(piece.points, next->line, sign);
            if (!keep.empty()) stay.push_back({keep, piece.white});
            if (!flap.empty()) {
                for (auto& pt : flap) pt = reflect(pt, next->line, t);
                moving.push_back({flap, t > 0.5 ? !piece.white : piece.white});
            }
        }
        if (t > 0.5) std::reverse(moving.begin(), moving.end());
        const bool movingOnTop = !next->behind || t < 0.5;
        if (!movingOnTop)
            for (const auto& [pts, white] : moving) drawPiece(pts, white);
        for (const auto& [pts, white] : stay) drawPiece(pts, white);
        if (movingOnTop)
            for (const auto& [pts, white] : moving) drawPiece(pts, white);
    } else {
        for (const Piece& piece : paper) drawPiece(piece.points, piece.white);
    }

    if (marks) {
        for (const Mark& mark : *marks) {
            if (mark.kind == Mark::Kind::Dot) {
                p.setPen(Qt::NoPen);
                p.setBrush(mark.colour);
                for (const auto& pt : mark.points) p.drawEllipse(pt, mark.size, mark.size);
            } else if (mark.kind == Mark::Kind::Line) {
                p.setPen(QPen(mark.colour, mark.size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
                QPolygonF line;
                for (const auto& pt : mark.points) line << pt;
                p.drawPolyline(line);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(mark.colour);
                QPolygonF poly;
                for (const auto& pt : mark.points) poly << pt;
                p.drawPolygon(poly);
            }
        }
    }

    if (next && t == 0 && next->kind == Step::Kind::Fold) {
        // The fold line, dashed as in printed instructions, and an arrow from the moving side over it.
        const QPointF d = (next->line.p2() - next->line.p1()) / next->line.length();
        drawCreases({QLineF(next->line.p1() - d * 400, next->line.p2() + d * 400)}, next->behind);
        const QPointF from = next->moving;
        const QPointF to = reflect(from, next->line);
        const QPointF mid = (from + to) / 2;
        drawArrow(from, to, mid + d * (QLineF(from, to).length() * 0.35));
    } else if (next && t == 0 && next->kind == Step::Kind::Shape) {
        drawCreases(next->creases, false);
        for (const Arrow& a : next->arrows) {
            // Bulging by a third of its length away from the paper's middle, so it does not cross
            // the paper it points at.
            const QPointF d = a.to - a.from;
            const QPointF mid = (a.from + a.to) / 2;
            QPointF out(d.y(), -d.x());
            if (QPointF::dotProduct(out, mid - QPointF(100, 100)) < 0) out = -out;
            drawArrow(a.from, a.to, mid + out * 0.35);
        }
    }
    p.restore();
}

}  // namespace ylzhs::origami
