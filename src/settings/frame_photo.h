// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "platform/picture/animation_box.h"

// The user's frame photo, "xkt.bmp": beside the program in a portable (writable) run directory, in
// $XDG_DATA_HOME/kalindo/ where the run directory is read-only (an installed program). The per-user copy
// wins when both exist. This is the file to read; its absence means the built-in photo.
std::string FramePicturePath();

// Where Confirm stores the photo: the per-user place when the run directory cannot be written or a
// per-user copy already exists (it would hide a photo stored beside the program), else the run directory.
std::string FramePhotoStorePath();

// The per-user photo file, $XDG_DATA_HOME/kalindo/xkt.bmp (~/.local/share when the variable is unset
// or not an absolute path); empty when neither that nor $HOME is known.
std::string UserFramePicturePath();

// The photo's place inside the decorative frame. Whatever size a stored picture has, it is shown
// fitted to this size: a larger one must not cover the scene's items around the frame.
constexpr int kFramePhotoWidth = 250;
constexpr int kFramePhotoHeight = 188;

// Gives a frame-photo sprite `picture`, fitted to the frame.
void SetFramePhoto(platform::AnimationBox& scene, std::int32_t spriteId, platform::Bytes picture);

// Gives a frame-photo sprite its picture the way every scene does: when the photo file exists, its
// bytes whatever they hold (an empty or unreadable file shows nothing); otherwise frame_default.
void SetFramePhotoFromFile(platform::AnimationBox& scene, std::int32_t spriteId);
