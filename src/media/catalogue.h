// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <string_view>

#include "asset_count.h"
#include "platform/bytes.h"

// Every picture, sound, tune and icon the program carries inside itself, by name. Each is the complete
// bytes of one file, immutable for the life of the process.
namespace media {

extern const platform::Bytes bg_main;
extern const platform::Bytes item_objects_normal, item_objects_hot;
extern const platform::Bytes item_chinese_normal, item_chinese_hot;
extern const platform::Bytes item_math_normal, item_math_hot;
extern const platform::Bytes item_english_normal, item_english_hot;
extern const platform::Bytes item_classics_normal, item_classics_hot;
extern const platform::Bytes item_puzzles_normal, item_puzzles_hot;
extern const platform::Bytes item_fun_normal, item_fun_hot;
extern const platform::Bytes item_web_normal, item_web_hot;
extern const platform::Bytes item_settings_normal, item_settings_hot;
extern const platform::Bytes item_help_normal, item_help_hot;
extern const platform::Bytes toggle_sound_on, toggle_sound_off;
extern const platform::Bytes speaker_on, speaker_off;
extern const platform::Bytes frame_default, frame_overlay;
extern const platform::Bytes button_normal, button_hot;
extern const platform::Bytes sound_click, sound_hover;
extern const platform::Bytes tray_icon;
extern const platform::Bytes music_main;
extern const platform::Bytes splash_picture;
extern const platform::Bytes bg_objects_initial;
extern const platform::Bytes bg_settings;
extern const platform::Bytes settings_button_hot, settings_load_normal, settings_confirm_normal,
    settings_confirm_disabled, settings_default_normal, settings_exit_normal;

// The program's own icon is the same icon file as the notification-area icon.
inline const platform::Bytes& program_icon = tray_icon;

struct Asset {
    std::string_view name;
    std::string_view fileName;  // the committed file it was embedded from, under assets/media
    const platform::Bytes* bytes;
};

extern const std::array<Asset, kAssetCount> kCatalogue;

// The asset of that name; empty bytes for an unknown name.
platform::Bytes findAsset(std::string_view name);

// The whole embedded block, for telling the platform that these bytes never change.
platform::Bytes allAssetBytes();

// Tells the platform that the embedded bytes are immutable, so pictures decoded from them are cached.
void registerAssetsWithPlatform();

}  // namespace media
