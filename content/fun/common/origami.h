// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Paper folding as geometry: the paper is a stack of flat convex pieces, each showing its coloured or
// its white side. A valley fold reflects the pieces on one side of a line over onto the others (on
// top; a mountain fold puts them behind), a turn-over mirrors the whole stack, and a drawing step adds
// eyes, a nose or a stem. Every diagram is computed from the square, so it cannot disagree with the
// folds, and the fold between two steps is animated by turning the moving pieces about the fold line.
#include <QColor>
#include <QJsonObject>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <optional>
#include <vector>

namespace ylzhs::origami {

struct Piece {
    std::vector<QPointF> points;  // convex, in paper units (the square is 0..200)
    bool white = false;           // the white side faces us
    QString tag;                  // folds may name the pieces they move
};
using Paper = std::vector<Piece>;  // bottom first

struct Mark {  // a drawing on the finished model
    enum class Kind { Dot, Line, Shape } kind = Kind::Dot;
    std::vector<QPointF> points;
    qreal size = 4;  // dot radius or line width
    QColor colour;
};

struct Arrow {  // a curved arrow drawn over the paper before a shaped step: how the paper moves
    QPointF from, to;
};

struct Step {
    // Shape: a fold whose layers go between others or whose two fold lines move at once (a squash,
    // a petal fold, an inside-reverse fold). The model states the paper after it, computed from the
    // fold's geometry when the model was made, since flat valley and mountain folds cannot reach it.
    enum class Kind { Fold, TurnOver, Draw, Shape } kind = Kind::Fold;
    QLineF line;                  // Fold: the fold line
    QPointF moving;               // Fold: a point on the side that moves
    bool behind = false;          // Fold: a mountain fold (the flap goes behind)
    QStringList only;             // Fold: move only pieces with these tags (empty: every piece on that side)
    QString setTag;               // Fold: the moved pieces get this tag
    std::vector<Mark> marks;      // Draw
    Paper shape;                  // Shape: the paper after the step, bottom first
    std::vector<QLineF> creases;  // Shape: the crease lines to fold along, dashed on the paper before
    std::vector<Arrow> arrows;    // Shape: how the paper moves, drawn on the paper before
    QString text, textPinyin;     // what is said and shown for the step
};

struct Model {
    QString title, titlePinyin;
    QColor colour;
    bool startWhite = true;  // the white side up at the start, as most instructions begin
    QPointF start[4];        // the square's corners (a square or a diamond)
    std::vector<Step> steps;
};

std::optional<Model> parseModel(const QJsonObject& object, QString* error);
// A model marked "draft" in the file is left out unless `drafts` asks for it: a diagram not yet
// checked step by step is never shown to a child.
std::vector<Model> loadModels(const QString& file, QString* error, bool drafts = false);

Paper startPaper(const Model& model);
Paper applyStep(const Paper& paper, const Step& step);
// The paper before each step and after the last: steps.size() + 1 states.
std::vector<Paper> states(const Model& model);

// The drawings made by the steps before state `state` (state k is the paper after k steps).
std::vector<Mark> marksBefore(const Model& model, int state);

// What a thumbnail of `paper` must show: the paper and every drawing on it (a stem may reach far
// below a flower), in paper units.
QRectF extent(const Paper& paper, const std::vector<Mark>* marks);

// Paints `paper` fitted into `area` with a scale shared by all of the model's states (so the paper
// does not jump between steps). `next` (optional) is drawn over it as a dashed fold line with an
// arrow. `fitPaper` fits this paper alone (for a thumbnail of the finished model). With `t` in (0, 1) and
// `next` a fold or turn-over, the pieces are shown part way through it.
void paint(QPainter& p, const QRectF& area, const Model& model, const Paper& paper,
           const Step* next = nullptr, double t = 0, const std::vector<Mark>* marks = nullptr,
           bool fitPaper = false);

}  // namespace ylzhs::origami
