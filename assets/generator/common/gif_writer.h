// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>

// A still GIF89a encoder, because Qt reads GIF but cannot write it.
namespace gen {

// Encodes `image` as GIF89a: one frame, not interlaced, a global colour table of exactly 256
// entries built by median cut from the picture's own colours (entries 0..254) with Floyd-Steinberg
// dithering, and colour index 255 declared transparent in a Graphic Control Extension. Pixels with
// alpha below 128 get index 255; all others are painted with the 255 opaque entries.
QByteArray encodeGif(const QImage& image);

}  // namespace gen
