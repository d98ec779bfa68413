// What the settings window does: each handler in the order of its steps.
#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "platform/files.h"
#include "settings/frame_photo.h"
#include "settings/settings_window.h"

namespace {

// The main menu's frame photo, when the main window is there to show it.
void SetMainFramePhoto(platform::Bytes picture) {
    if (MenuScene) SetFramePhoto(*MenuScene, App.MainFramePhotoId, picture);
}

}  // namespace

void OnSettingsWindowCreated() {
    SettingsPhotoId = SettingsScene->createSprite(325, 120);
    const std::string path = FramePicturePath();
    if (platform::fileExists(path)) {
        SetFramePhoto(*SettingsScene, SettingsPhotoId, platform::readFile(path));
        PreviewBox->setPicture(platform::readFile(path));
    } else {
        SetFramePhoto(*SettingsScene, SettingsPhotoId, media::frame_default);
        PreviewBox->setPicture(media::frame_default);
    }

    SettingsOverlayId = SettingsScene->createSprite(320, 34);
    SettingsScene->setSpritePicture(SettingsOverlayId, media::frame_overlay);

    for (platform::SuperButton* button : {LoadButton, ConfirmButton, DefaultButton, ExitButton}) {
        button->setHoverCue(media::sound_hover);
    }
}

void OnLoadButtonClicked() {
    // Cancel keeps the earlier choice in the dialog, so it is handed on again and reloads that file.
    OpenPictureDialog->showOpen();
    PathBox->setText(OpenPictureDialog->fileName());
}

void OnPathBoxChanged() {
    const std::string path = PathBox->text();
    if (path.empty()) return;
    PreviewBox->setPicture(platform::readFile(path));
    ConfirmButton->setButtonEnabled(true);
}

void OnConfirmButtonClicked() {
    const std::string path = FramePicturePath();
    // Written beside the old photo and renamed over it: a failed or interrupted write leaves the old
    // photo whole. A failure is not reported; the frames then show whatever the file holds.
    platform::writeFileReplacing(path, PreviewBox->captureAsBitmapFile());
    SetFramePhoto(*SettingsScene, SettingsPhotoId, platform::readFile(path));
    SetMainFramePhoto(platform::readFile(path));
}

void OnDefaultButtonClicked() {
    const int answer =
        platform::messageBox("真的要恢复默认图片吗？恢复后将清除当前图片！",
                             platform::kMessageBoxOkCancel | platform::kMessageBoxIconQuestion, "提示");
    if (answer != 0) return;
    platform::deleteFile(FramePicturePath());
    SetFramePhoto(*SettingsScene, SettingsPhotoId, media::frame_default);
    SetMainFramePhoto(media::frame_default);
    PreviewBox->setPicture(media::frame_default);
}

void OnExitButtonClicked() { SettingsWindow->requestClose(); }
