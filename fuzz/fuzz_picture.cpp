// SPDX-License-Identifier: GPL-3.0-or-later
// Picture decoding through the platform's one entry, every format it tells from the content. Whatever
// it returns must be a picture the drawing code can use as it stands.
#include <cstdlib>

#include "platform/picture/picture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::shared_ptr<const platform::DecodedPicture> picture = platform::decodePicture({data, size});
    if (!picture) return 0;
    if (picture->frames.empty()) std::abort();
    if (!picture->frameDelaysMs.empty() && picture->frameDelaysMs.size() != picture->frames.size())
        std::abort();
    for (const QImage& frame : picture->frames) {
        if (frame.isNull() || frame.format() != QImage::Format_ARGB32_Premultiplied) std::abort();
        if (static_cast<long long>(frame.width()) * frame.height() > platform::kMaxPicturePixels)
            std::abort();
        // Touch every row: a frame that claims more rows than it holds shows up here under ASan.
        volatile QRgb sink = 0;
        for (int y = 0; y < frame.height(); ++y)
            sink = reinterpret_cast<const QRgb*>(frame.constScanLine(y))[frame.width() - 1];
        (void)sink;
        // Nothing is kept larger than the program ever shows.
        if (frame.width() > platform::kMaxShownWidth || frame.height() > platform::kMaxShownHeight)
            std::abort();
    }
    // An animation's later frames are decoded as it plays: each one the first frame's size, and the
    // player comes back round to the first frame after the last.
    if (picture->animated()) {
        platform::FramePlayer player(picture);
        for (int step = 0; step < 8; ++step) {
            player.advance();
            if (player.image().size() != picture->frames.front().size()) std::abort();
            if (player.index() >= static_cast<std::size_t>(picture->frameCount)) std::abort();
        }
    }
    return 0;
}
