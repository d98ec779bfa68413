// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <array>

// The seven subject backgrounds share one template: a backdrop, the subject's own illustration in
// the free margins, a calm panel behind the button grid, a calm patch behind the photo frame, the
// lettered title and a round exit button under the window's exit hot spot.
namespace scenes {

struct Subject;
using SubjectPainter = void (*)(QPainter&, const Subject&);

struct Subject {
    const char* file;    // file name without extension, also the resource entry
    const char* title;   // the window's title, lettered into the picture
    const char* pinyin;  // a reading aid under the title
    QColor theme;        // the subject's colour on the main menu
    int exitLabelX;      // the window's exit hot spot (48x48), in window coordinates
    int exitLabelY;
    int sceneY;         // where the window places the picture (0, or -8 for English)
    int buttonRows;     // rows of the button grid, to fit the panel around them
    int firstRowY;      // top of the first row of buttons, in window coordinates
    const char* motto;  // lettered faintly in the panel where the grid leaves room below it
    SubjectPainter backdrop;
    SubjectPainter motifs;
};

// Picture pixels that lie under window position y: the window moves the picture by sceneY.
inline int pictureY(const Subject& s, int windowY) { return windowY - s.sceneY; }

const std::array<Subject, 7>& subjectTable();

// The full background of one subject, 900x675.
QImage renderSubject(const Subject& s);

// The washed-out, unlettered variant shown for an instant in the "看图识物" window.
QImage renderSubjectInitial(const Subject& s);

// Shared areas of the layout, in picture coordinates.
QRectF buttonPanel(const Subject& s);
constexpr QRectF kFrameArea{586, 200, 263, 282};

// Backdrops and illustrations, one pair per subject.
void backdropMeadow(QPainter& p, const Subject& s);
void backdropStudy(QPainter& p, const Subject& s);
void backdropSky(QPainter& p, const Subject& s);
void backdropPlayground(QPainter& p, const Subject& s);
void backdropGarden(QPainter& p, const Subject& s);
void backdropInkHills(QPainter& p, const Subject& s);
void backdropParty(QPainter& p, const Subject& s);

void motifsObjects(QPainter& p, const Subject& s);
void motifsChinese(QPainter& p, const Subject& s);
void motifsMath(QPainter& p, const Subject& s);
void motifsEnglish(QPainter& p, const Subject& s);
void motifsPuzzles(QPainter& p, const Subject& s);
void motifsClassics(QPainter& p, const Subject& s);
void motifsFun(QPainter& p, const Subject& s);

}  // namespace scenes
