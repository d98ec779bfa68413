// SPDX-License-Identifier: GPL-3.0-or-later
// Both jigsaws played through on their table: square pieces dropped near their places snap in; shaped
// pieces join their neighbours first and then go home as one group.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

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

// The tray: every loose piece in its own place, none covering another; a piece let go over the tray
// goes back to its place; the puzzle still plays through from it.
TEST(PuzzleTable, TrayShowsEveryPieceWhole) {
    if (!qApp) new QApplication(argc, argv);
    for (bool shaped : {false, true}) {
        for (int n : {2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << n << (shaped ? " shaped" : " square"));
            zlkfs::PuzzleTable table;
            table.resize(900, 579);
            zlkfs::PuzzleSetup s = setup(n, shaped);
            s.board = QRectF(20, 20, 480, 360);
            s.tray = QRectF(525, 12, 365, 556);
            table.start(picture(), s, 11);
            QSignalSpy finished(&table, &zlkfs::PuzzleTable::finished);
            for (int i = 0; i < table.pieces(); ++i) {
                ASSERT_TRUE(table.inTray(i));
                EXPECT_TRUE(s.tray.adjusted(-0.01, -0.01, 0.01, 0.01).contains(table.trayPlace(i)));
                for (int j = i + 1; j < table.pieces(); ++j)
                    EXPECT_FALSE(table.trayPlace(i).intersects(table.trayPlace(j)));
            }
            // Picked up and let go over the tray again: back in its own place.
            const QRectF place = table.trayPlace(0);
            table.dragPiece(0, s.tray.center() - QPointF(20, 20));
            EXPECT_TRUE(table.inTray(0));
            EXPECT_EQ(table.trayPlace(0), place);
            // Let go on the table away from its home and the tray: it stays where it was put.
            table.dragPiece(0, QPointF(30, 470));
            EXPECT_FALSE(table.inTray(0));
            for (int i = 0; i < table.pieces(); ++i) table.dragPiece(i, table.home(i));
            EXPECT_EQ(table.placed(), table.pieces());
            EXPECT_EQ(finished.count(), 1);
        }
    }
}

// Played with key events alone: Tab rings a piece in the tray, Space carries it onto the board, the
// arrows walk it home a cell at a time, Space lets go and it snaps in; square and shaped pieces.
TEST(PuzzleTable, PlayedWithTheKeysAlone) {
    if (!qApp) new QApplication(argc, argv);
    for (bool shaped : {false, true}) {
        SCOPED_TRACE(shaped ? "shaped" : "square");
        zlkfs::PuzzleTable table;
        table.resize(900, 579);
        zlkfs::PuzzleSetup s = setup(3, shaped);
        s.joining = false;  // each piece goes home on its own, so every drop is judged alone
        s.board = QRectF(20, 20, 480, 360);
        s.tray = QRectF(525, 12, 365, 556);
        table.start(picture(), s, 5);
        table.show();
        QSignalSpy finished(&table, &zlkfs::PuzzleTable::finished);
        const QSizeF cell(480.0 / 3, 360.0 / 3);
        int guard = 0;
        while (table.placed() < table.pieces() && ++guard < 40) {
            QTest::keyClick(&table, Qt::Key_Tab);  // the next loose piece (wrapping past the end)
            int held = -1;
            for (int i = 0; i < table.pieces(); ++i)
                if (!table.inTray(i) && table.position(i) != table.home(i)) held = i;
            ASSERT_EQ(held, -1) << "a piece left lying on the table";
            QTest::keyClick(&table, Qt::Key_Space);
            for (int i = 0; i < table.pieces(); ++i)
                if (!table.inTray(i) && table.position(i) != table.home(i)) held = i;
            if (held < 0) continue;  // Tab went on to nothing: the next Tab comes back round
            EXPECT_TRUE(s.board.contains(QRectF(table.position(held), cell).adjusted(1, 1, -1, -1)))
                << "a carried piece is on the board";
            // Walk it home, then a wall: an arrow past the board's edge does not move it.
            while (table.position(held).x() > table.home(held).x() + 1) QTest::keyClick(&table, Qt::Key_Left);
            while (table.position(held).x() < table.home(held).x() - 1)
                QTest::keyClick(&table, Qt::Key_Right);
            while (table.position(held).y() > table.home(held).y() + 1) QTest::keyClick(&table, Qt::Key_Up);
            while (table.position(held).y() < table.home(held).y() - 1) QTest::keyClick(&table, Qt::Key_Down);
            const int placed = table.placed();
            QTest::keyClick(&table, Qt::Key_Space);
            EXPECT_EQ(table.placed(), placed + 1);
            EXPECT_EQ(table.position(held), table.home(held));
        }
        EXPECT_EQ(table.placed(), table.pieces());
        EXPECT_EQ(finished.count(), 1);
        // Carried to the edge and on: the wall holds it.
        table.start(picture(), s, 6);
        QTest::keyClick(&table, Qt::Key_Tab);
        QTest::keyClick(&table, Qt::Key_Space);
        int held = -1;
        for (int i = 0; i < table.pieces(); ++i)
            if (!table.inTray(i)) held = i;
        ASSERT_GE(held, 0);
        for (int k = 0; k < 5; ++k) QTest::keyClick(&table, Qt::Key_Right);
        EXPECT_NEAR(table.position(held).x(), s.board.left() + 2 * cell.width(), 0.01);
    }
}
