// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/windows.h"
#include "media/catalogue.h"
#include "menu/keyboard.h"
#include "menu/menu.h"
#include "settings/frame_photo.h"

const std::array<SceneRow, 14> kSceneTable{{
    {&AppState::ItemObjectsId, 408, 98, &media::item_objects_normal, &media::item_objects_hot, 1, 1,
     MenuAction::Subject, "看图识物"},
    {&AppState::ItemChineseId, 408, 190, &media::item_chinese_normal, &media::item_chinese_hot, 2, 2,
     MenuAction::Subject, "语文学习"},
    {&AppState::ItemMathId, 408, 282, &media::item_math_normal, &media::item_math_hot, 3, 3,
     MenuAction::Subject, "数学学习"},
    {&AppState::ItemEnglishId, 472, 374, &media::item_english_normal, &media::item_english_hot, 4, 4,
     MenuAction::Subject, "英语学习"},
    {&AppState::ItemClassicsId, 672, 414, &media::item_classics_normal, &media::item_classics_hot, 5, 5,
     MenuAction::Subject, "经典诵读"},
    {&AppState::ItemPuzzlesId, 472, 466, &media::item_puzzles_normal, &media::item_puzzles_hot, 6, 6,
     MenuAction::Subject, "智力开发"},
    {&AppState::ItemFunId, 672, 506, &media::item_fun_normal, &media::item_fun_hot, 7, 7, MenuAction::Subject,
     "娱乐综合"},
    {&AppState::MainFramePhotoId, 613, 152, nullptr, nullptr, 0, 0, MenuAction::None, nullptr},
    {&AppState::MainFrameOverlayId, 608, 66, &media::frame_overlay, nullptr, 0, 0, MenuAction::None, nullptr},
    {&AppState::ItemWebId, 30, 613, &media::item_web_normal, &media::item_web_hot, 8, 8, MenuAction::WebPage,
     nullptr},
    {&AppState::ItemSettingsId, 190, 613, &media::item_settings_normal, &media::item_settings_hot, 9, 10,
     MenuAction::Settings, nullptr},
    {&AppState::ItemHelpId, 320, 616, &media::item_help_normal, &media::item_help_hot, 10, 11,
     MenuAction::HelpFile, nullptr},
    {&AppState::SpeakerIndicatorId, 780, 622, &media::speaker_on, nullptr, 0, 0, MenuAction::None, nullptr},
    {&AppState::SoundToggleId, 690, 618, &media::toggle_sound_on, nullptr, 11, 0, MenuAction::SwitchMusic,
     nullptr},
}};

void BuildMenuScene() {
    for (const SceneRow& row : kSceneTable) {
        const std::int32_t id = MenuScene->createSprite(row.left, row.top);
        App.*row.slot = id;
        if (row.picture) {
            MenuScene->setSpritePicture(id, *row.picture);
        } else {
            SetFramePhotoFromFile(*MenuScene, id);
        }
    }
    InstallMenuKeyboard();
}
