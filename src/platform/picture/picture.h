// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

#include <QImage>

#include "platform/bytes.h"

namespace platform {

// The largest picture the program ever shows is a 900x675 scene, twice that on a HiDPI screen. A
// larger picture is scaled down (keeping its shape) to fit this box while it is read, so that memory
// follows what is shown rather than what a file declares.
constexpr int kMaxShownWidth = 1800;
constexpr int kMaxShownHeight = 1350;

// Pictures declaring more pixels than this are refused like undecodable ones: the readers of most
// formats need the whole picture in memory before it can be scaled down. JPEG is scaled down by its
// decoder itself and may declare up to kMaxJpegPixels.
constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;
constexpr long long kMaxJpegPixels = 64LL * 1024 * 1024;

// A decoded picture. An animation holds its first frame here; the others are decoded while it plays
// (FramePlayer), so that a long or large animation never sits in memory whole.
struct DecodedPicture {
    std::vector<QImage> frames;                // one frame, premultiplied ARGB32
    std::vector<int> frameDelaysMs;            // an animation: the first frame's delay
    int frameCount = 1;                        // an animation: how many frames the file holds
    std::shared_ptr<const ByteVector> source;  // an animation: the file's bytes, for its later frames
    bool animated() const { return frameCount > 1 && source != nullptr; }
    int width() const { return frames.empty() ? 0 : frames.front().width(); }
    int height() const { return frames.empty() ? 0 : frames.front().height(); }
};

// Plays an animation: one frame at a time decoded from the file's bytes, back to the first after the
// last. Also works on a still picture, which then stays on its one frame.
class FramePlayer {
public:
    explicit FramePlayer(std::shared_ptr<const DecodedPicture> picture);
    ~FramePlayer();
    const QImage& image() const;
    int delayMs() const;        // of the frame shown now
    std::size_t index() const;  // 0 for the first frame
    void advance();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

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
