// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 少儿绘画: the painting page. Brushes of four sizes, twelve colours, a rainbow brush, straight lines,
// a paint pot that fills an area of one colour, stamps (Noto pictures, two pages of them, and the
// child's own name in big letters), shapes, an eraser, undo and
// redo, a new page; pictures are saved as PNG into the user's
// pictures folder and can be opened again.
#include <kit/kit.h>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "keys.h"
#include "painting.h"

namespace zlkfs {

// With the keys: the ring goes over the tools, colours, sizes and actions, then over the canvas in a
// grid of squares. Space on a square stamps, pours or draws a shape there; with a brush or the ruler,
// Space puts the pen down, the arrows draw from square to square, and Space lifts it.
class PaintingPage : public ChoicePage {
public:
    enum class Tool { Brush, Rainbow, Line, Fill, Eraser, Stamp, Shape };
    enum class Shape { Circle, Square, Star, Heart };

    explicit PaintingPage(kit::Activity& activity);
    // Leaving keeps the drawing: it is written to `file` when the page closes and, when that file is
    // there as the page opens, put back on the canvas (a new page is one touch, and undo brings the
    // kept drawing back). Empty: nothing is kept.
    void keepDrawingIn(const QString& file);
    ~PaintingPage() override;

    const QImage& canvas() const { return m_canvas; }
    // Where pictures are saved and opened (the pictures folder unless a test says otherwise).
    void setFolder(const QString& folder) { m_folder = folder; }
    QString folder() const { return m_folder; }
    // The line shown to the parent under the canvas (empty when none).
    QString message() const { return m_message; }
    bool save();
    bool open(const QString& path);
    // The saved pictures from the `first`, a page at a time (arrows page through all of them).
    void showGallery(int first = 0);
    void newPage();
    void undo();
    void redo();
    void setTool(Tool tool);
    void setColour(int index);
    void setSize(int index);
    // A picture stamp by its place in the stamp list (all pages, see stampCount).
    void setStamp(int index);
    static int stampCount();
    // The name stamp: prints the child's name, typed once and remembered in the activity's record.
    // Chosen with no name yet, it asks for one first.
    void useNameStamp();
    QString childName() const { return m_name; }
    void setChildName(const QString& name);
    // The box where the name is typed (a line edit, so Chinese input works); Enter keeps it, Esc
    // leaves it as it was.
    void editName();
    bool editingName() const { return m_nameBox != nullptr; }
    void setShape(Shape shape);
    // A stroke (or stamp, shape, line or fill) through `points` in canvas coordinates, as a drag would
    // make (a line goes from the first point to the last, a fill pours at the last).
    void stroke(const std::vector<QPointF>& points);
    QRectF canvasRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    std::vector<QRectF> choices() const override;
    void takeChoice(int index) override;

private:
    kit::Activity& m_a;
    QImage m_canvas;
    painting::History m_history;
    QString m_folder;
    QString m_message;
    QString m_draft;
    Tool m_tool = Tool::Brush;
    Shape m_shape = Shape::Circle;
    int m_colour = 0, m_size = 1, m_stamp = 0;
    int m_stampPage = 0;
    bool m_nameStamp = false;
    QString m_name;
    QWidget* m_nameBox = nullptr;
    void closeNameBox();
    bool needsName() const { return m_tool == Tool::Stamp && m_nameStamp && m_name.isEmpty(); }
    double m_hue = 0;  // the rainbow brush walks round the colour wheel as it moves
    bool m_dragging = false;
    QPointF m_last, m_shapeFrom;
    QRectF m_preview;

    struct Spot {
        QRectF rect;
        std::function<void()> action;
        std::function<void(QPainter&, const QRectF&)> draw;
        std::function<bool()> selected;
    };
    std::vector<Spot> m_spots;
    QPixmap m_chrome;  // the table and the tool panels; dropped when a choice changes
    void invalidate() {
        m_chrome = QPixmap();
        update();
    }
    void buildSpots();
    void paintSegment(QPointF a, QPointF b);
    void placeStamp(QPointF at);
    void placeShape(const QRectF& r);
    void placeLine(QPointF a, QPointF b);
    void pour(QPointF at);
    QPointF m_lineTo;
    static constexpr int kKeyGrid = 10;
    QRectF keyCell(int k) const;
    bool m_penDown = false;  // drawing with the keys
    QPointF m_penAt;         // canvas coordinates
    QPointF toCanvas(QPointF widgetPoint) const;
};

}  // namespace zlkfs
