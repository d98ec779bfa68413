#pragma once

// The per-format decoders behind decodePicture. Each returns null for anything it cannot decode within
// the size bounds; none of them caches.

#include <memory>

#include "platform/picture.h"

namespace platform::picture_detail {

// Widest and tallest picture accepted, whatever the pixel count.
constexpr int kMaxPictureSide = 16384;

inline bool pictureSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

std::shared_ptr<DecodedPicture> decodePng(Bytes bytes);
std::shared_ptr<DecodedPicture> decodePcx(Bytes bytes);
// GIF, JPEG, BMP, ICO, CUR and TIFF.
std::shared_ptr<DecodedPicture> decodeWithImageReader(Bytes bytes, PictureFormat format);

}  // namespace platform::picture_detail
