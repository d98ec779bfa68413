#include "settings/frame_photo.h"

#include "media/catalogue.h"
#include "platform/files.h"
#include "platform/program.h"

std::string FramePicturePath() { return platform::runDirectory() + "/xkt.bmp"; }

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
