// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/frame_photo.h"

#include <unistd.h>

#include <cstdlib>

#include "media/catalogue.h"
#include "platform/files/files.h"
#include "platform/window/program.h"

namespace {

bool RunDirectoryWritable() { return ::access(platform::runDirectory().c_str(), W_OK) == 0; }

std::string AbsoluteEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string UserFramePicturePath() {
    std::string data = AbsoluteEnvironment("XDG_DATA_HOME");
    if (data.empty()) {
        const std::string home = AbsoluteEnvironment("HOME");
        if (home.empty()) return {};
        data = home + "/.local/share";
    }
    return data + "/kalindo/xkt.bmp";
}

std::string FramePicturePath() {
    const std::string user = UserFramePicturePath();
    if (!user.empty() && platform::fileExists(user)) return user;
    return platform::runDirectory() + "/xkt.bmp";
}

std::string FramePhotoStorePath() {
    const std::string user = UserFramePicturePath();
    if (!user.empty() && (platform::fileExists(user) || !RunDirectoryWritable())) return user;
    return platform::runDirectory() + "/xkt.bmp";
}

void SetFramePhoto(platform::AnimationBox& scene, std::int32_t spriteId, platform::Bytes picture) {
    scene.setSpritePicture(spriteId, picture, QSize(kFramePhotoWidth, kFramePhotoHeight));
}

void SetFramePhotoFromFile(platform::AnimationBox& scene, std::int32_t spriteId) {
    const std::string path = FramePicturePath();
    if (platform::fileExists(path)) {
        const platform::ByteVector bytes = platform::readFile(path);
        SetFramePhoto(scene, spriteId, bytes);
    } else {
        SetFramePhoto(scene, spriteId, media::frame_default);
    }
}
