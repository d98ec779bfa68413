#pragma once

#include <cstdint>
#include <string>

#include "platform/animation_box.h"

// The user's frame photo: "xkt.bmp" in the run directory. Its absence means the built-in photo.
std::string FramePicturePath();

// The photo's place inside the decorative frame. Whatever size a stored picture has, it is shown
// fitted to this size: a larger one must not cover the scene's items around the frame.
constexpr int kFramePhotoWidth = 250;
constexpr int kFramePhotoHeight = 188;

// Gives a frame-photo sprite `picture`, fitted to the frame.
void SetFramePhoto(platform::AnimationBox& scene, std::int32_t spriteId, platform::Bytes picture);

// Gives a frame-photo sprite its picture the way every scene does: when the photo file exists, its
// bytes whatever they hold (an empty or unreadable file shows nothing); otherwise frame_default.
void SetFramePhotoFromFile(platform::AnimationBox& scene, std::int32_t spriteId);
