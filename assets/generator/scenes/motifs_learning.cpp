// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStringList>

#include "scenes/kit.h"
#include "scenes/props.h"
#include "scenes/subjects.h"

// The illustrations of the four school subjects. Everything stays in the free margins: the left
// strip (x < 150), the ground along the bottom (y > 530), the gap between the grid and the frame
// (x 475..580) and the sky to the right of the title (x > 570, y < 160).
namespace scenes {

using namespace props;

void motifsObjects(QPainter& p, const Subject&) {
    tree(p, QPointF(78, 560), 230);
    butterfly(p, QPointF(110, 270), 46, QColor(250, 140, 200));
    butterfly(p, QPointF(520, 250), 40, QColor(120, 180, 250));
    chick(p, QPointF(70, 600), 26);
    chick(p, QPointF(122, 622), 18);
    apple(p, QPointF(245, 610), 30);
    orange(p, QPointF(310, 625), 27);
    banana(p, QPointF(385, 615), 70);
    strawberry(p, QPointF(460, 624), 24);
    car(p, QPointF(560, 600), 120, QColor(60, 150, 236));
    // A round fish bowl beside the grid.
    p.save();
    p.setPen(QPen(QColor(150, 200, 230), 3));
    p.setBrush(QColor(190, 230, 255, 170));
    p.drawEllipse(QPointF(528, 400), 44, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 170, 240, 150));
    p.drawChord(QRectF(484, 360, 88, 80), 170 * 16, 200 * 16);
    p.restore();
    fish(p, QPointF(530, 410), 44, QColor(255, 150, 60));
    p.save();
    p.setPen(QPen(QColor(150, 200, 230), 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(504, 362), QPointF(552, 362));
    p.restore();
    flower(p, QPointF(690, 560), 13, QColor(255, 120, 160));
    flower(p, QPointF(735, 585), 11, QColor(255, 230, 80));
    flower(p, QPointF(800, 565), 14, QColor(180, 130, 250));
    flower(p, QPointF(860, 595), 12, QColor(255, 150, 80));
    flower(p, QPointF(640, 620), 10, QColor(255, 255, 255));
    flower(p, QPointF(20, 470), 10, QColor(255, 200, 80));
}

void motifsChinese(QPainter& p, const Subject& s) {
    const char* chars[] = {"天", "地", "人", "山", "水", "日", "月", "木"};
    const QColor colours[] = {QColor(236, 72, 96), QColor(250, 150, 40), QColor(60, 160, 100),
                              QColor(70, 140, 230)};
    // Tiles down the left strip and along the gap beside the grid.
    const QPointF left[] = {{70, 90}, {82, 240}, {62, 380}, {80, 500}};
    const double angles[] = {-8, 6, -4, 9};
    for (int i = 0; i < 4; ++i)
        characterTile(p, left[i], 78, QString::fromUtf8(chars[i]), colours[i % 4], angles[i]);
    characterTile(p, QPointF(527, 300), 62, QString::fromUtf8(chars[4]), colours[1], 7);
    characterTile(p, QPointF(530, 430), 62, QString::fromUtf8(chars[5]), colours[3], -6);
    characterTile(p, QPointF(640, 100), 64, QString::fromUtf8(chars[6]), colours[2], -9);
    characterTile(p, QPointF(740, 70), 58, QString::fromUtf8(chars[7]), colours[0], 8);
    // On the desk: ink stone, a brush resting beside it, a booklet and a paper with strokes.
    inkStone(p, QPointF(230, 618), 110);
    writingBrush(p, QPointF(330, 640), 170, 62);
    book(p, QPointF(620, 614), 96, s.theme, QString::fromUtf8("字"));
    p.save();
    p.translate(760, 600);
    p.rotate(-4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(QRectF(-56, -36, 120, 80));
    p.setBrush(QColor(255, 252, 240));
    p.drawRect(QRectF(-60, -40, 120, 80));
    p.setPen(QPen(QColor(236, 72, 96, 120), 1));
    for (int i = 0; i <= 3; ++i) p.drawLine(QPointF(-60 + i * 40, -40), QPointF(-60 + i * 40, 40));
    p.drawLine(QPointF(-60, 0), QPointF(60, 0));
    LetterStyle ink;
    ink.font = font(faces().brush, 34);
    ink.fill = QColor(30, 26, 24);
    ink.outlineWidth = 0;
    ink.shadow = Qt::transparent;
    letterCentred(p, QString::fromUtf8("大"), -40, -8, ink);
    letterCentred(p, QString::fromUtf8("小"), 0, -8, ink);
    letterCentred(p, QString::fromUtf8("口"), 40, -8, ink);
    p.restore();
    flower(p, QPointF(860, 540), 12, QColor(255, 140, 170));
}

namespace {

// Circle, square and triangle resting on the grass at the right.
void shapes(QPainter& p) {
    p.save();
    p.setPen(QPen(QColor(200, 40, 40), 2));
    p.setBrush(QColor(250, 90, 80));
    p.drawEllipse(QPointF(600, 600), 18, 18);
    p.setPen(QPen(QColor(30, 110, 200), 2));
    p.setBrush(QColor(80, 160, 250));
    p.drawRect(QRectF(630, 584, 34, 34));
    p.setPen(QPen(QColor(200, 150, 20), 2));
    p.setBrush(QColor(255, 210, 60));
    p.drawPolygon(QPolygonF({QPointF(676, 618), QPointF(716, 618), QPointF(696, 580)}));
    p.restore();
}

}  // namespace

void motifsMath(QPainter& p, const Subject&) {
    const QColor colours[] = {QColor(236, 64, 64), QColor(250, 150, 30), QColor(250, 204, 40),
                              QColor(70, 190, 90), QColor(60, 140, 236), QColor(160, 90, 220)};
    struct Glyph {
        const char* text;
        double x, y, size, angle;
    };
    const Glyph glyphs[] = {
        {"1", 56, 200, 76, -10}, {"2", 110, 300, 70, 8},  {"3", 50, 390, 74, -6}, {"4", 112, 480, 66, 10},
        {"5", 620, 130, 62, -8}, {"6", 760, 150, 50, 10}, {"7", 525, 290, 58, 6}, {"8", 530, 420, 60, -8},
        {"9", 845, 90, 54, -5},  {"0", 880, 540, 48, 8},
    };
    for (int i = 0; i < int(std::size(glyphs)); ++i) {
        const Glyph& g = glyphs[i];
        bubbleGlyph(p, QPointF(g.x, g.y), g.size, QString::fromUtf8(g.text), colours[i % 6], g.angle);
    }
    // A sum a child can count along the ground: two apples and one apple make three.
    apple(p, QPointF(170, 612), 24);
    apple(p, QPointF(222, 618), 24);
    bubbleGlyph(p, QPointF(286, 612), 54, QStringLiteral("+"), colours[3], 0);
    apple(p, QPointF(346, 614), 24);
    bubbleGlyph(p, QPointF(410, 612), 54, QStringLiteral("="), colours[1], 0);
    bubbleGlyph(p, QPointF(470, 612), 62, QStringLiteral("3"), colours[4], 0);
    shapes(p);
    ruler(p, QPointF(560, 640), 200, -6);
    abacus(p, QPointF(770, 560), 120, 92);
    star(p, QPointF(520, 520), 16, 7, QColor(255, 214, 60), 12);
    star(p, QPointF(880, 210), 12, 5, QColor(255, 214, 60), -8);
}

void motifsEnglish(QPainter& p, const Subject& s) {
    const QColor blocks[] = {QColor(236, 72, 72), QColor(250, 170, 40), QColor(70, 170, 240),
                             QColor(90, 190, 90), QColor(170, 100, 230)};
    // A stack of letter blocks in the left strip, standing on the grass.
    letterBlock(p, QPointF(60, 606), 70, QStringLiteral("A"), blocks[0]);
    letterBlock(p, QPointF(134, 614), 62, QStringLiteral("B"), blocks[2]);
    letterBlock(p, QPointF(92, 540), 62, QStringLiteral("C"), blocks[1]);
    letterBlock(p, QPointF(820, 612), 60, QStringLiteral("D"), blocks[3]);
    letterBlock(p, QPointF(744, 626), 50, QStringLiteral("E"), blocks[4]);
    book(p, QPointF(290, 618), 100, s.theme, QStringLiteral("ABC"));
    apple(p, QPointF(390, 626), 26);
    // Letters floating like balloons on the left and beside the grid.
    const char* letters[] = {"a", "b", "c", "x", "y", "z", "G", "K"};
    const QPointF spots[] = {{50, 110},  {112, 200}, {46, 300},  {108, 400},
                             {525, 290}, {528, 420}, {600, 120}, {880, 96}};
    for (int i = 0; i < 8; ++i)
        bubbleGlyph(p, spots[i], i < 6 ? 64 : 54, QString::fromUtf8(letters[i]), blocks[i % 5],
                    (i % 2 ? 8 : -8));
    balloon(p, QPointF(520, 520), 22, QColor(250, 110, 130), 40);
    flower(p, QPointF(580, 590), 12, QColor(255, 220, 80));
    flower(p, QPointF(660, 610), 11, QColor(255, 140, 180));
}

}  // namespace scenes
