#pragma once

#include <memory>
#include <vector>

#include <QImage>

#include "platform/bytes.h"

namespace platform {

// A decoded picture: one frame, or the frames of an animated GIF with their delays.
struct DecodedPicture {
    std::vector<QImage> frames;       // premultiplied ARGB32
    std::vector<int> frameDelaysMs;   // empty or one per frame
    bool animated() const { return frames.size() > 1; }
    int width() const { return frames.empty() ? 0 : frames.front().width(); }
    int height() const { return frames.empty() ? 0 : frames.front().height(); }
};

// Pictures larger than this many pixels are refused like undecodable ones (a decompression bomb must
// not exhaust memory).
constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;

enum class PictureFormat { Unknown, Png, Gif, Jpeg, Bmp, Ico, Cur, Pcx, Tiff };
PictureFormat detectPictureFormat(Bytes bytes);

// Declares a range of memory that never changes for the life of the process (the embedded assets).
// Pictures decoded from bytes inside such a range are cached by address and length.
void registerImmutableRange(Bytes range);
bool isImmutable(Bytes bytes);

// Decodes whole picture-file bytes, the format told from the content. PNG goes through libpng with its
// alpha; the others through Qt's readers or SDL_image (PCX). Returns null for empty, undecodable or
// absurdly large pictures. Bytes inside an immutable range are decoded once per process; any other
// bytes are decoded on every call.
std::shared_ptr<const DecodedPicture> decodePicture(Bytes bytes);

}  // namespace platform
