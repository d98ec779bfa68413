// SPDX-License-Identifier: GPL-3.0-or-later
// The animated-cursor reader over arbitrary bytes: it must never read out of bounds, and whatever it
// accepts must be usable by the cursor player without further checks.
#include <cstdlib>

#include "platform/cursor/cursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<platform::AnimatedCursorData> cursor = platform::parseAnimatedCursor({data, size});
    if (!cursor) return 0;
    if (cursor->frames.empty() || cursor->sequence.empty()) std::abort();
    if (cursor->ratesJiffies.size() != cursor->sequence.size()) std::abort();
    for (int index : cursor->sequence) {
        if (index < 0 || static_cast<std::size_t>(index) >= cursor->frames.size()) std::abort();
    }
    for (int rate : cursor->ratesJiffies) {
        if (rate < 1) std::abort();
    }
    for (const auto& frame : cursor->frames) {
        const QImage& image = frame.image;
        if (image.isNull() || image.width() > 256 || image.height() > 256) std::abort();
        if (frame.hotspot.x() < 0 || frame.hotspot.y() < 0 || frame.hotspot.x() >= image.width() ||
            frame.hotspot.y() >= image.height())
            std::abort();
    }
    return 0;
}
