// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStringList>

#include "scenes/kit.h"
#include "scenes/props.h"
#include "scenes/subjects.h"

// The illustrations of the puzzles, the classics and the fun corner, in the same free margins as
// the school subjects.
namespace scenes {

using namespace props;

void motifsPuzzles(QPainter& p, const Subject&) {
    lightBulb(p, QPointF(700, 86), 40);
    // Interlocking pieces down the left strip; their knobs and holes alternate like a real set.
    puzzlePiece(p, QPointF(62, 120), 74, QColor(236, 80, 80), -8, 0b0110);
    puzzlePiece(p, QPointF(96, 250), 70, QColor(70, 160, 240), 10, 0b1001);
    puzzlePiece(p, QPointF(58, 380), 72, QColor(250, 190, 40), -4, 0b0101);
    puzzlePiece(p, QPointF(104, 490), 64, QColor(160, 100, 230), 12, 0b1010);
    puzzlePiece(p, QPointF(527, 300), 58, QColor(250, 130, 50), 6, 0b0011);
    puzzlePiece(p, QPointF(527, 430), 58, QColor(60, 190, 150), -10, 0b1100);
    gear(p, QPointF(820, 80), 34, QColor(120, 190, 240), 8);
    gear(p, QPointF(868, 128), 22, QColor(250, 180, 60), 20);
    // On the grass: a finished little picture made of four pieces, and flowers.
    puzzlePiece(p, QPointF(250, 610), 56, QColor(236, 80, 80), 0, 0b0010);
    puzzlePiece(p, QPointF(306, 610), 56, QColor(70, 160, 240), 0, 0b0101);
    gear(p, QPointF(420, 615), 28, QColor(150, 220, 120), -6);
    star(p, QPointF(500, 600), 18, 8, QColor(255, 214, 60), 0);
    for (int i = 0; i < 6; ++i)
        flower(p, QPointF(620 + i * 50, 570 + (i % 2) * 30), 11 + (i % 3),
               i % 2 ? QColor(255, 140, 180) : QColor(255, 220, 70));
}

void motifsClassics(QPainter& p, const Subject&) {
    // A scroll with the first lines of a poem every child learns first, in the left strip.
    scroll(p, QRectF(22, 230, 106, 290), {QString::fromUtf8("床前明月光"), QString::fromUtf8("疑是地上霜")});
    lantern(p, QPointF(70, 40), 66);
    lantern(p, QPointF(540, 0), 54);
    bamboo(p, QPointF(515, 675), 440, 16);
    bamboo(p, QPointF(548, 675), 360, 13);
    bamboo(p, QPointF(870, 675), 190, 15);
    // A closed bound book and a brush on the ground at the front.
    props::book(p, QPointF(270, 622), 96, QColor(60, 100, 150), QString::fromUtf8("诗"));
    writingBrush(p, QPointF(430, 640), 150, 70);
    // A small boat on the water between the hills.
    p.save();
    p.setPen(QPen(QColor(60, 60, 60, 140), 2));
    p.setBrush(QColor(90, 70, 50, 180));
    QPolygonF hull({QPointF(690, 560), QPointF(780, 560), QPointF(765, 574), QPointF(705, 574)});
    p.drawPolygon(hull);
    p.drawLine(QPointF(735, 560), QPointF(735, 520));
    p.setBrush(QColor(250, 240, 210, 200));
    p.drawPolygon(QPolygonF({QPointF(737, 522), QPointF(737, 556), QPointF(765, 556)}));
    p.restore();
}

void motifsFun(QPainter& p, const Subject&) {
    bunting(p, QPointF(0, 14), QPointF(580, 24), 11, 40);
    bunting(p, QPointF(580, 24), QPointF(900, 8), 6, 30);
    balloon(p, QPointF(60, 150), 30, QColor(240, 80, 90), 80);
    balloon(p, QPointF(118, 210), 26, QColor(70, 160, 240), 70);
    balloon(p, QPointF(52, 300), 24, QColor(250, 200, 50), 60);
    balloon(p, QPointF(700, 110), 28, QColor(160, 100, 230), 60);
    balloon(p, QPointF(770, 90), 24, QColor(80, 200, 110), 60);
    balloon(p, QPointF(527, 270), 22, QColor(250, 130, 60), 50);
    musicNote(p, QPointF(90, 420), 56, QColor(236, 72, 96), true);
    musicNote(p, QPointF(60, 520), 44, QColor(60, 140, 236), false);
    musicNote(p, QPointF(520, 430), 48, QColor(150, 90, 220), false);
    musicNote(p, QPointF(850, 80), 42, QColor(240, 110, 40), true);
    drum(p, QPointF(260, 620), 86);
    musicNote(p, QPointF(370, 630), 46, QColor(40, 170, 120), true);
    for (int i = 0; i < 9; ++i) {
        static const QColor confetti[3] = {QColor(255, 214, 60), QColor(255, 255, 255),
                                           QColor(255, 120, 160)};
        star(p, QPointF(470 + (i * 53) % 420, 560 + (i * 37) % 90), 9 + i % 3 * 3, 4 + i % 3, confetti[i % 3],
             i * 17);
    }
    star(p, QPointF(520, 520), 15, 6, QColor(255, 214, 60), 10);
}

}  // namespace scenes
