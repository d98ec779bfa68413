// SPDX-License-Identifier: GPL-3.0-or-later
// Both jigsaws played through on their table: square pieces dropped near their places snap in; shaped
// pieces join their neighbours first and then go home as one group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>

#include "puzzle.h"

namespace {

int argc = 1;
char name[] = "test";
char* argv[] = {name, nullptr};

QImage picture() {
    QImage img(480, 360, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(120, 200, 80));
    return img;
}

zlkfs::PuzzleSetup setup(int n, bool shaped) {
    zlkfs::PuzzleSetup s;
    s.cols = s.rows = n;
    s.shaped = shaped;
    s.joining = shaped;
    s.snapShare = shaped ? 0.3 : 0.45;
    s.board = QRectF(200, 30, 480, 360);
    s.scatter = {QRectF(10, 400, 860, 160)};
    return s;
}

}  // namespace

TEST(PuzzleTable, SquarePiecesSnapHomeGenerously) {
    if (!qApp) new QApplication(argc, argv);
    for (int n : {2, 3, 4}) {
        SCOPED_TRACE(n);
        zlkfs::PuzzleTable table;
        table.resize(900, 579);
        table.start(picture(), setup(n, false), 7);
        QSignalSpy finished(&table, &zlkfs::PuzzleTable::finished);
        ASSERT_EQ(table.pieces(), n * n);
        const double cell = 480.0 / n;
        // Scattered off the board.
        for (int i = 0; i < table.pieces(); ++i) EXPECT_GE(table.position(i).y(), 400);
        // Dropped a little beside its place (40 % of a cell): it snaps in exactly.
        for (int i = 0; i < table.pieces(); ++i) {
            table.dragPiece(i, table.home(i) + QPointF(cell * 0.3, -cell * 0.25));
            EXPECT_EQ(table.position(i), table.home(i));
            EXPECT_EQ(table.placed(), i + 1);
        }
        EXPECT_EQ(finished.count(), 1);
    }
    // Too far away, a piece stays where it was dropped.
    zlkfs::PuzzleTable table;
    table.start(picture(), setup(3, false), 3);
    const QPointF away = table.home(0) + QPointF(120, 100);
    table.dragPiece(0, away);
    EXPECT_EQ(table.position(0), away);
    EXPECT_EQ(table.placed(), 0);
}

TEST(PuzzleTable, ShapedPiecesJoinThenGoHomeTogether) {
    if (!qApp) new QApplication(argc, argv);
    zlkfs::PuzzleTable table;
    table.resize(900, 579);
    table.start(picture(), setup(4, true), 11);
    QSignalSpy finished(&table, &zlkfs::PuzzleTable::finished);
    const double w = 120;
    // Every piece but the first two goes home.
    for (int i = 2; i < table.pieces(); ++i) table.dragPiece(i, table.home(i) + QPointF(10, -10));
    EXPECT_EQ(table.placed(), table.pieces() - 2);
    // Piece 1 (column 1, row 0) laid just right of piece 0 out on the table: they join.
    const QPointF somewhere(300, 470);
    table.dragPiece(0, somewhere);
    ASSERT_EQ(table.position(0), somewhere);
    table.dragPiece(1, somewhere + QPointF(w + 12, 8));
    EXPECT_EQ(table.position(1), somewhere + QPointF(w, 0)) << "joined exactly beside its neighbour";
    // Moving one of them moves both.
    table.dragPiece(1, QPointF(560, 470));
    EXPECT_EQ(table.position(0), QPointF(560 - w, 470));
    EXPECT_EQ(finished.count(), 0);
    // The pair goes home as one.
    table.dragPiece(0, table.home(0) + QPointF(-15, 12));
    EXPECT_EQ(table.position(1), table.home(1));
    EXPECT_EQ(table.placed(), table.pieces());
    EXPECT_EQ(finished.count(), 1);
}
