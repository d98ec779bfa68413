// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the main menu's artwork, the program emblem and the two animated cursors, and writes them
// where the program's build picks them up: assets/media/, dist/ani/ and the desktop icons in
// dist/desktop/icons/.
#include "common/gif_writer.h"
#include "common/icon_files.h"
#include "common/image_files.h"
#include "common/lettering.h"
#include "common/palette.h"
#include "menu/background.h"
#include "menu/check.h"
#include "menu/cursors.h"
#include "menu/emblem.h"
#include "menu/frame.h"
#include "menu/items.h"
#include "menu/motifs.h"

#include <QDir>
#include <QGuiApplication>
#include <QSvgGenerator>
#include <array>
#include <cstdio>

using namespace gen;
using namespace menu;

namespace {

const std::array kItems = {
    ItemArt{"item_objects", 198, 78, palette::objects, QColor(255, 250, 235), "看图识物", drawApple},
    ItemArt{"item_chinese", 198, 78, palette::chinese, QColor(255, 248, 230), "语文学习", drawCharacter},
    ItemArt{"item_math", 198, 78, palette::math, QColor(255, 252, 240), "数学学习", drawNumbers},
    ItemArt{"item_english", 198, 78, palette::english, QColor(255, 252, 240), "英语学习", drawLetters},
    ItemArt{"item_classics", 198, 78, palette::classics, QColor(255, 246, 220), "经典诵读", drawOpenBook},
    ItemArt{"item_puzzles", 198, 78, palette::puzzles, QColor(240, 255, 245), "智力开发", drawPuzzlePiece},
    ItemArt{"item_fun", 198, 78, palette::fun, QColor(255, 244, 250), "娱乐综合", drawBalloons},
    ItemArt{"item_web", 145, 51, palette::web, QColor(255, 255, 255), "官方网站", drawGlobe},
    ItemArt{"item_settings", 120, 42, palette::settings, QColor(255, 255, 255), "设置", drawGear},
    ItemArt{"item_help", 130, 46, palette::help, QColor(255, 255, 255), "帮助", drawQuestionMark},
};

}  // namespace

// The scalable icon: the emblem's own vector drawing at its 100-unit design size, without the
// blurred shadow a vector file cannot carry.
bool writeEmblemSvg(const QString& path) {
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(256, 256));
    svg.setViewBox(QRect(0, 0, 256, 256));
    svg.setTitle(QStringLiteral("Kalindo"));
    svg.setDescription(QStringLiteral("A smiling star in front of a small rainbow"));
    QPainter p;
    if (!p.begin(&svg)) return false;
    p.setRenderHint(QPainter::Antialiasing);
    menu::paintEmblem(p, 256, menu::Shadow::None);
    return p.end();
}

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (!loadFonts()) return 1;
    const QString root = outputRoot(argc, argv);
    const QString media = root + QStringLiteral("/assets/media/");
    bool ok = true;

    for (const ItemArt& item : kItems) {
        ok &= writePng(drawItem(item, Lit::No), media + item.name + QStringLiteral("_normal.png"));
        ok &= writePng(drawItem(item, Lit::Yes), media + item.name + QStringLiteral("_hot.png"));
    }
    ok &= writePng(drawSoundToggle(Switch::On), media + QStringLiteral("toggle_sound_on.png"));
    ok &= writePng(drawSoundToggle(Switch::Off), media + QStringLiteral("toggle_sound_off.png"));
    ok &= writePng(drawSpeakerLamp(Switch::On), media + QStringLiteral("speaker_on.png"));
    ok &= writePng(drawSpeakerLamp(Switch::Off), media + QStringLiteral("speaker_off.png"));
    ok &= writeJpeg(drawButtonBar(Lit::No), media + QStringLiteral("button_normal.jpg"));
    ok &= writeJpeg(drawButtonBar(Lit::Yes), media + QStringLiteral("button_hot.jpg"));

    ok &= writePng(drawFrameOverlay(), media + QStringLiteral("frame_overlay.png"));

    ok &= writeBytes(encodeIco(trayIconImages()), media + QStringLiteral("tray_icon.ico"));
    ok &= writePng(drawEmblem(256), media + QStringLiteral("program_icon.png"));
    // The desktop's icon theme: the emblem drawn for each size, and once as a vector file.
    const QString hicolor = root + QStringLiteral("/dist/desktop/icons/hicolor/");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString folder = hicolor + QStringLiteral("%1x%1/apps/").arg(size);
        QDir().mkpath(folder);
        ok &= writePng(drawEmblem(size), folder + QStringLiteral("kalindo.png"));
    }
    QDir().mkpath(hicolor + QStringLiteral("scalable/apps"));
    ok &= writeEmblemSvg(hicolor + QStringLiteral("scalable/apps/kalindo.svg"));

    const CursorArt arrow = rainbowArrow();
    ok &= writeBytes(encodeAni(arrow.frames, arrow.hotSpot, arrow.jiffies),
                     root + QString::fromUtf8("/dist/ani/七彩.ani"));
    const CursorArt hand = glowingHand();
    ok &= writeBytes(encodeAni(hand.frames, hand.hotSpot, hand.jiffies),
                     root + QString::fromUtf8("/dist/ani/发光.ani"));

    const QImage background = drawMainBackground();
    const QString backgroundPath = media + QStringLiteral("bg_main.gif");
    ok &= writeBytes(encodeGif(background), backgroundPath) && readsBack(backgroundPath, background, 6.0);
    const QString iconPath = media + QStringLiteral("tray_icon.ico");
    ok &= readsBack(iconPath, trayIconImages().front());

    if (!ok) std::fprintf(stderr, "Some menu artwork could not be written\n");
    return ok ? 0 : 1;
}
