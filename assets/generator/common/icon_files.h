// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <vector>

// Icon, cursor and animated cursor files: uncompressed 32-bit images with alpha in the window
// system's icon-file layout, written by hand because no library on the machine writes them.
namespace gen {

// An icon file (type 1) holding `images` in the given order. Each image becomes a DIB: a
// BITMAPINFOHEADER with the height doubled, the BGRA pixels bottom-up, then a 1-bit AND mask
// (1 where the pixel is fully transparent) whose rows are padded to 32 bits. Images larger than
// 256 px on a side are not supported.
QByteArray encodeIco(const std::vector<QImage>& images);

// A cursor file (type 2) with one image and its hot spot.
QByteArray encodeCur(const QImage& image, QPoint hotSpot);

// An animated cursor: RIFF "ACON" with an "anih" header, "rate" and "seq " chunks, and a
// "LIST"/"fram" of one "icon" chunk (a whole .cur) per frame. `jiffies` is each step's time in
// sixtieths of a second; the sequence plays the frames in order.
QByteArray encodeAni(const std::vector<QImage>& frames, QPoint hotSpot, int jiffies);

}  // namespace gen
