// SPDX-License-Identifier: GPL-3.0-or-later
// What the settings window does: each handler in the order of its steps.
#include "app/app_state.h"
#include "app/windows.h"
#include "media/catalogue.h"
#include "platform/files/files.h"
#include "platform/picture/picture.h"
#include "settings/frame_photo.h"
#include "settings/settings_window.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The main menu's frame photo, when the main window is there to show it.
void SetMainFramePhoto(platform::Bytes picture) {
    if (MenuScene) SetFramePhoto(*MenuScene, App.MainFramePhotoId, picture);
}

// Whether the preview shows a picture that decoded: capturing it otherwise gives an empty frame, which
// must never replace a good stored photo.
bool PreviewDecoded = false;

// Why a photo could not be stored, in words a parent understands.
std::string StoreFailureReason(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return "没有写入这个文件夹的权限";
        case EROFS:
            return "这个文件夹在只读的磁盘上";
        case ENOSPC:
        case EDQUOT:
            return "磁盘空间不够了";
        case EFBIG:
            return "文件超出了系统允许的大小";
        case 0:
            return "无法写入文件";
        default:
            return std::strerror(error);
    }
}

// Writes the captured photo where it is kept, making the per-user folder when it is the first photo
// there. Returns an empty string on success, otherwise the reason for the parent.
std::string StorePhoto(const std::string& path, platform::Bytes bitmap) {
    if (path.empty()) return "找不到保存照片的文件夹（没有设置 HOME）";
    std::error_code made;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), made);
    if (made) return StoreFailureReason(made.value());
    errno = 0;
    if (platform::writeFileReplacing(path, bitmap)) return {};
    return StoreFailureReason(errno);
}

}  // namespace

void OnSettingsWindowCreated() {
    PreviewDecoded = false;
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
    const platform::ByteVector picture = platform::readFile(path);
    PreviewDecoded = platform::decodePicture(picture) != nullptr;
    PreviewBox->setPicture(picture);
    ConfirmButton->setButtonEnabled(true);
}

void OnConfirmButtonClicked() {
    // A picture that did not decode leaves an empty preview; the stored photo stays as it is.
    if (!PreviewDecoded) {
        platform::messageBox("这张图片打不开，相框里的照片没有改变。\n请换一张 JPG、BMP、GIF 或 TIFF 图片。",
                             platform::kMessageBoxOk | platform::kMessageBoxIconStop, "提示");
        return;
    }
    const std::string path = FramePhotoStorePath();
    // Written beside the old photo and renamed over it: a failed or interrupted write leaves the old
    // photo whole, and the frames keep showing it while the parent is told why.
    const std::string failure = StorePhoto(path, PreviewBox->captureAsBitmapFile());
    if (!failure.empty()) {
        platform::messageBox("照片没有保存，相框里还是原来的照片。\n" + failure + "：\n" + path,
                             platform::kMessageBoxOk | platform::kMessageBoxIconStop, "提示");
        return;
    }
    SetFramePhoto(*SettingsScene, SettingsPhotoId, platform::readFile(path));
    SetMainFramePhoto(platform::readFile(path));
}

void OnDefaultButtonClicked() {
    const int answer =
        platform::messageBox("真的要恢复默认图片吗？恢复后将清除当前图片！",
                             platform::kMessageBoxOkCancel | platform::kMessageBoxIconQuestion, "提示");
    if (answer != 0) return;
    // Both copies go (the run directory's only where it can be written), so that no photo stored
    // beside the program shows up again in place of the built-in one.
    platform::deleteFile(UserFramePicturePath());
    platform::deleteFile(FramePicturePath());
    SetFramePhoto(*SettingsScene, SettingsPhotoId, media::frame_default);
    SetMainFramePhoto(media::frame_default);
    PreviewBox->setPicture(media::frame_default);
    PreviewDecoded = true;
}

void OnExitButtonClicked() { SettingsWindow->requestClose(); }
