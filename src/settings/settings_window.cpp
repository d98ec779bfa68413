// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/settings_window.h"

#include <array>

#include "app/windows.h"
#include "media/catalogue.h"

platform::Window* SettingsWindow = nullptr;
platform::AnimationBox* SettingsScene = nullptr;
platform::PictureBox* PreviewBox = nullptr;
platform::SuperButton* LoadButton = nullptr;
platform::SuperButton* ConfirmButton = nullptr;
platform::SuperButton* DefaultButton = nullptr;
platform::SuperButton* ExitButton = nullptr;
platform::EditBox* PathBox = nullptr;
platform::CommonDialog* OpenPictureDialog = nullptr;
std::int32_t SettingsPhotoId = 0;
std::int32_t SettingsOverlayId = 0;

namespace {

// One push button of the window: where it is kept, where it sits, its caption, faces and handler.
struct SettingsButtonRow {
    platform::SuperButton** slot;
    int left, top;
    const char* caption;
    const platform::Bytes* normal;
    const platform::Bytes* disabled;  // null: the button has no disabled face
    bool enabledAtOpening;
    void (*clicked)();
};

constexpr int kButtonWidth = 115;
constexpr int kButtonHeight = 27;

const std::array<SettingsButtonRow, 4> kSettingsButtons{{
    {&LoadButton, 45, 296, "加载图片", &media::settings_load_normal, nullptr, true, OnLoadButtonClicked},
    {&ConfirmButton, 176, 296, "确认", &media::settings_confirm_normal, &media::settings_confirm_disabled,
     false, OnConfirmButtonClicked},
    {&DefaultButton, 46, 336, "默认图片", &media::settings_default_normal, nullptr, true,
     OnDefaultButtonClicked},
    {&ExitButton, 176, 336, "退出", &media::settings_exit_normal, nullptr, true, OnExitButtonClicked},
}};

platform::SuperButtonStyle SettingsButtonStyle() {
    platform::SuperButtonStyle style;
    style.fontFamily = "宋体";
    style.fontPixelHeight = 14;
    style.fontWeight = 700;
    style.captionOutside = QColor(0, 136, 255);
    style.captionOver = QColor(236, 236, 236);
    style.captionFocused = QColor(0, 0, 0);
    style.faceOutside = QColor(236, 233, 216);
    style.faceOver = QColor(255, 252, 235);
    style.faceFocused = QColor(236, 233, 216);
    return style;
}

}  // namespace

platform::Window* CreateSettingsWindow() {
    SettingsWindow = new platform::Window(kSettingsWindowDefinition);

    // Children from the bottom of the stacking order up: the surface, the preview, the buttons, the
    // hidden path box.
    SettingsScene = new platform::AnimationBox(SettingsWindow, 0, 0, 625, 418);
    SettingsScene->setBackgroundPicture(media::bg_settings);

    PreviewBox = new platform::PictureBox(SettingsWindow, 42, 88, 250, 188, platform::Border::None,
                                          platform::PictureMode::Stretch, platform::Input::Ignored);

    const platform::SuperButtonStyle style = SettingsButtonStyle();
    for (const SettingsButtonRow& row : kSettingsButtons) {
        auto* button = new platform::SuperButton(SettingsWindow, row.left, row.top, kButtonWidth,
                                                 kButtonHeight, row.caption, style);
        button->setNormalPicture(*row.normal);
        button->setHotPicture(media::settings_button_hot);
        if (row.disabled) button->setDisabledPicture(*row.disabled);
        button->setButtonEnabled(row.enabledAtOpening);
        button->setClickedHandler(row.clicked);
        *row.slot = button;
    }

    PathBox = new platform::EditBox(SettingsWindow, 304, 360, 56, 24);
    PathBox->hide();
    PathBox->setTextChangedHandler(OnPathBoxChanged);

    OpenPictureDialog = new platform::CommonDialog;
    OpenPictureDialog->setTitle("加载图片");
    OpenPictureDialog->setFilter("JPGE(*.jpg)|*.jpg|BMP(*.bmp)|*.bmp|GIF(*.gif)|*.gif|TIFF(*.tiff)|*.tiff");

    SettingsWindow->setCreatedHandler(OnSettingsWindowCreated);
    SettingsWindow->setDestroyedHandler(OnSettingsWindowDestroyed);
    // Escape does what the exit button does.
    SettingsWindow->setEscapeHandler(OnExitButtonClicked);
    return SettingsWindow;
}

void LoadSettingsWindowModal() { CreateSettingsWindow()->load(platform::Modality::Modal); }

void OnSettingsWindowDestroyed() {
    // The controls go with the window; the dialog is the window's own and goes with it too.
    delete OpenPictureDialog;
    OpenPictureDialog = nullptr;
    SettingsWindow = nullptr;
    SettingsScene = nullptr;
    PreviewBox = nullptr;
    LoadButton = nullptr;
    ConfirmButton = nullptr;
    DefaultButton = nullptr;
    ExitButton = nullptr;
    PathBox = nullptr;
    SettingsPhotoId = 0;
    SettingsOverlayId = 0;
}
