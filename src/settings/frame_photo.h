#pragma once

#include <cstdint>
#include <string>

#include "platform/animation_box.h"

// The user's frame photo: "xkt.bmp" in the run directory. Its absence means the built-in photo.
std::string FramePicturePath();

// Gives a frame-photo sprite its picture the way every scene does: when the photo file exists, its
// bytes whatever they hold (an empty or unreadable file shows nothing); otherwise frame_default.
void SetFramePhotoFromFile(platform::AnimationBox& scene, std::int32_t spriteId);
