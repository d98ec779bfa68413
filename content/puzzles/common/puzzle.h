// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The jigsaw table both puzzles play on: a board with the picture's outline (and a faint ghost of
// it), pieces scattered around, dragged with the pointer. A piece dropped near its place snaps in;
// with joining on, pieces that belong together snap to each other and then move as one. With the
// keys: the arrows ring a loose piece, Space picks it up onto the board, the arrows move it a cell
// at a time, Space lets it go (it snaps home as a dropped one does).
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>
#include <random>

#include "jigsaw.h"
#include "keys.h"

namespace zlkfs {

struct PuzzleSetup {
    int cols = 2, rows = 2;
    bool shaped = false;          // jigsaw tabs and blanks; square pieces otherwise
    bool joining = false;         // pieces snap to each other as well as to the board
    double snapShare = 0.45;      // snapping distance as a share of a cell's width
    QRectF board;                 // where the picture goes, in the widget
    std::vector<QRectF> scatter;  // the areas pieces are scattered over (when there is no tray)
    // Where loose pieces wait, each in its own place and wholly visible, shrunk as far as they must be
    // to fit; a piece picked up grows to its size under the finger, and one let go over the tray goes
    // back to its place. Empty: the pieces are scattered.
    QRectF tray;
    bool ghost = true;  // a faint picture on the board
};

class PuzzleTable : public ChoicePage {
    Q_OBJECT
public:
    explicit PuzzleTable(QWidget* parent = nullptr);
    void start(const QImage& picture, const PuzzleSetup& setup, unsigned seed);
    void setGhost(bool on);
    bool ghost() const { return m_setup.ghost; }
    int pieces() const { return static_cast<int>(m_pieces.size()); }
    int placed() const;
    // Where piece `i` is now and where it belongs (widget coordinates, top-left of its cell).
    QPointF position(int i) const { return m_pieces[static_cast<size_t>(i)].at; }
    QPointF home(int i) const;
    bool inTray(int i) const { return m_pieces[static_cast<size_t>(i)].inTray; }
    QRectF trayPlace(int i) const { return m_pieces[static_cast<size_t>(i)].place; }
    // For tests and benchmarks: the drag a child makes, from a point on the piece to a target point.
    void dragPiece(int i, QPointF to);

signals:
    void snapped();   // a piece or group found its place or a neighbour
    void finished();  // every piece is in place

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    std::vector<QRectF> choices() const override;
    void takeChoice(int i) override;

private:
    struct Piece {
        int col, row;
        QPointF at;  // top-left of the piece's cell in the widget
        int group;
        bool locked = false;
        bool inTray = false;
        QRectF place;          // its place in the tray (the piece with its tabs, shrunk)
        QPainterPath outline;  // in cell-local coordinates (cell top-left at 0,0)
        QPixmap image;         // the piece drawn with its margin
    };
    PuzzleSetup m_setup;
    QImage m_picture;
    QSizeF m_cell;
    double m_margin = 0;
    double m_trayScale = 1;
    std::vector<Piece> m_pieces;
    std::vector<int> m_order;  // drawing order, last on top
    int m_dragGroup = -1;
    QPointF m_lastPointer;
    int m_held = -1;  // the piece carried with the keys

    // Lets go of the piece carried with the keys, if any.
    void putDownHeld();

    int pieceAt(QPointF p) const;
    void raiseGroup(int group);
    void moveGroup(int group, QPointF delta);
    void drop(int group);
    // Takes piece `i` out of the tray at its real size, keeping the point under `pointer` in place.
    void lift(int i, QPointF pointer);
};

}  // namespace zlkfs
