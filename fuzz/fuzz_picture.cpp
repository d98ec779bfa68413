// Picture decoding through the platform's one entry, every format it tells from the content. Whatever
// it returns must be a picture the drawing code can use as it stands.
#include <cstdlib>

#include "platform/picture.h"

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
    }
    return 0;
}
