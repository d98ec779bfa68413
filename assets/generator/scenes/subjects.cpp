// SPDX-License-Identifier: GPL-3.0-or-later
#include "scenes/subjects.h"

#include <QLinearGradient>
#include <QRadialGradient>

#include "common/drawing.h"
#include "common/palette.h"
#include "scenes/kit.h"

namespace scenes {

namespace {

// Buttons are 120x28 in two columns at x 173 and 334.
constexpr int kLeftColumnEnd = 173 + 120;
constexpr int kRightColumnX = 334;

}  // namespace

const std::array<Subject, 7>& subjectTable() {
    static const std::array<Subject, 7> table{{
        {"识物", "看图识物", "kàn tú shí wù", gen::palette::objects, 824, 168, 0, 4, 272, "", backdropMeadow,
         motifsObjects},
        {"语文", "语文学习", "yǔ wén xué xí", gen::palette::chinese, 824, 170, 0, 4, 272, "", backdropStudy,
         motifsChinese},
        {"数学", "数学学习", "shù xué xué xí", gen::palette::math, 824, 170, 0, 4, 272, "", backdropSky,
         motifsMath},
        {"英语", "英语学习", "yīng yǔ xué xí", gen::palette::english, 823, 163, -8, 2, 304, "Hello! ABC",
         backdropPlayground, motifsEnglish},
        {"智力", "智力开发", "zhì lì kāi fā", gen::palette::puzzles, 824, 171, 0, 5, 232, "", backdropGarden,
         motifsPuzzles},
        {"诵读", "经典诵读", "jīng diǎn sòng dú", gen::palette::classics, 824, 170, 0, 2, 304, "学而时习之",
         backdropInkHills, motifsClassics},
        {"娱乐", "娱乐综合", "yú lè zōng hé", gen::palette::fun, 824, 170, 0, 5, 232, "", backdropParty,
         motifsFun},
    }};
    return table;
}

QRectF buttonPanel(const Subject& s) {
    // The panel always spans the room of the tallest grid (five rows from y 232), so that the seven
    // windows look alike; it is moved with the picture where the window moves the picture.
    const double top = pictureY(s, 220);
    const double bottom = pictureY(s, 525);
    return QRectF(160, top, 310, bottom - top);
}

namespace {

void drawPanel(QPainter& p, const Subject& s) {
    const QRectF r = buttonPanel(s);
    softPanel(p, r, 22, QColor(255, 253, 244, 236), s.theme.lighter(150));
    // A ribbon of the subject's colour along the top edge, above the first row.
    p.save();
    p.setPen(Qt::NoPen);
    QColor band = s.theme;
    band.setAlpha(60);
    p.setBrush(band);
    p.setClipRect(r.adjusted(0, 0, 0, -(r.height() - 10)));
    p.drawRoundedRect(r, 22, 22);
    p.restore();
    // Faint guide dots between the two columns, the calmest possible texture.
    p.save();
    p.setPen(Qt::NoPen);
    QColor dot = s.theme;
    dot.setAlpha(40);
    p.setBrush(dot);
    const double midX = (kLeftColumnEnd + kRightColumnX) / 2.0;
    const double gridTop = pictureY(s, s.firstRowY),
                 gridBottom = pictureY(s, s.firstRowY + s.buttonRows * 56 - 28);
    for (double y = gridTop; y <= gridBottom; y += 14) p.drawEllipse(QPointF(midX, y), 1.6, 1.6);
    p.restore();
    if (*s.motto && r.bottom() - gridBottom >= 90) {
        const bool latin = static_cast<unsigned char>(s.motto[0]) < 0x80;
        LetterStyle motto;
        motto.font = font(latin ? faces().round : faces().brush, latin ? 34 : 40);
        QColor ink = s.theme;
        ink.setAlpha(110);
        motto.fill = ink;
        motto.outlineWidth = 0;
        motto.shadow = Qt::transparent;
        letterCentred(p, QString::fromUtf8(s.motto), r.center().x(), (gridBottom + r.bottom()) / 2 + 14,
                      motto);
    }
}

void drawFrameCalm(QPainter& p) {
    // The frame sprite hides most of this; what shows between its ornaments should be quiet.
    p.save();
    const QPointF c = kFrameArea.center();
    const double rx = kFrameArea.width() * 0.78, ry = kFrameArea.height() * 0.74;
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, QColor(255, 255, 250, 210));
    g.setColorAt(0.7, QColor(255, 255, 250, 150));
    g.setColorAt(1, QColor(255, 255, 250, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.translate(c);
    p.scale(rx, ry);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

void drawTitle(QPainter& p, const Subject& s) {
    const Faces& f = faces();
    const bool classics = s.backdrop == backdropInkHills;
    const QFont titleFont = font(classics ? f.brush : f.sans, classics ? 92 : 82);
    const double centreX = 355, baseline = 148;
    LetterStyle outer;
    outer.font = titleFont;
    outer.fill = s.theme.darker(160);
    outer.outline = s.theme.darker(160);
    outer.outlineWidth = 20;
    outer.shadow = QColor(0, 0, 0, 70);
    outer.shadowOffset = QPointF(3, 5);
    letterCentred(p, QString::fromUtf8(s.title), centreX, baseline, outer);
    LetterStyle inner;
    inner.font = titleFont;
    QLinearGradient g(0, baseline - 72, 0, baseline + 6);
    g.setColorAt(0, s.theme.lighter(135));
    g.setColorAt(0.55, s.theme);
    g.setColorAt(1, s.theme.darker(115));
    inner.fill = g;
    inner.outline = Qt::white;
    inner.outlineWidth = 10;
    inner.shadow = Qt::transparent;
    letterCentred(p, QString::fromUtf8(s.title), centreX, baseline, inner);

    LetterStyle small;
    small.font = font(f.sans, 24, QFont::Medium);
    small.fill = s.theme.darker(150);
    small.outline = QColor(255, 255, 255, 230);
    small.outlineWidth = 6;
    small.shadow = Qt::transparent;
    letterCentred(p, QString::fromUtf8(s.pinyin), centreX, 190, small);
}

void drawExit(QPainter& p, const Subject& s) {
    exitButton(p, QPointF(s.exitLabelX + 24, pictureY(s, s.exitLabelY + 24)), 21);
}

}  // namespace

QImage renderSubject(const Subject& s) {
    QImage img = canvas(900, 675);
    QPainter p(&img);
    prepare(p);
    s.backdrop(p, s);
    s.motifs(p, s);
    drawFrameCalm(p);
    drawPanel(p, s);
    drawTitle(p, s);
    drawExit(p, s);
    return img;
}

QImage renderSubjectInitial(const Subject& s) {
    QImage img = canvas(900, 675);
    {
        QPainter p(&img);
        prepare(p);
        s.backdrop(p, s);
    }
    wash(img, QColor(255, 252, 240), 0.55);
    // Soft enough to read as "still loading" rather than as a finished picture.
    // The blur fades towards transparent beyond the edges, so blur a copy stretched past them and
    // keep its middle.
    constexpr int pad = 40;
    QImage padded(900 + 2 * pad, 675 + 2 * pad, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&padded);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(padded.rect(), img);
    }
    gen::blur(padded, 16);
    return padded.copy(pad, pad, 900, 675).convertToFormat(QImage::Format_RGB32);
}

}  // namespace scenes
