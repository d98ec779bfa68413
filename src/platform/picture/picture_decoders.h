// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The per-format decoders behind decodePicture. Each returns null for anything it cannot decode within
// the size bounds; none of them caches.

#include <memory>

#include "platform/picture/picture.h"

namespace platform::picture_detail {

// Widest and tallest picture accepted, whatever the pixel count.
constexpr int kMaxPictureSide = 16384;

inline bool pictureSizeAllowed(long long width, long long height, long long maxPixels = kMaxPicturePixels) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= maxPixels;
}

// The size a picture of `size` is kept at: its own when it fits the shown box, else scaled down to fit.
inline QSize shownSize(QSize size) {
    if (size.width() <= kMaxShownWidth && size.height() <= kMaxShownHeight) return size;
    return size.scaled(kMaxShownWidth, kMaxShownHeight, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// A fully decoded picture brought down to the shown box (the formats read at their full size).
inline QImage toShownSize(const QImage& image) {
    const QSize target = shownSize(image.size());
    if (target == image.size()) return image;
    return image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

std::shared_ptr<DecodedPicture> decodePng(Bytes bytes);
std::shared_ptr<DecodedPicture> decodePcx(Bytes bytes);
// GIF, JPEG, BMP, ICO, CUR and TIFF.
std::shared_ptr<DecodedPicture> decodeWithImageReader(Bytes bytes, PictureFormat format);

}  // namespace platform::picture_detail
