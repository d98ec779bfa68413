// Draws the main menu's artwork, the program emblem and the two animated cursors, and writes them
// where the program's build picks them up: assets/media/ and dist/ani/.
#include "common/image_files.h"
#include "common/lettering.h"
#include "common/palette.h"
#include "menu/items.h"
#include "menu/motifs.h"

#include <QGuiApplication>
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

    if (!ok) std::fprintf(stderr, "Some menu artwork could not be written\n");
    return ok ? 0 : 1;
}
