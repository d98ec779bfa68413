// SPDX-License-Identifier: GPL-3.0-or-later
// Icons from the image bytes of one icon-file entry. A DIB entry is wrapped into a one-image icon file and
// handed to Qt's icon reader, which knows every bit depth and applies the AND mask; a PNG entry is
// decoded as it is.
#include <cstring>
#include <unordered_map>
#include <vector>

#include <QImage>
#include <QPixmap>

#include "platform/tray/notify_icon_internal.h"

namespace platform {

namespace {

std::unordered_map<IconHandle, QIcon>& icons() {
    static std::unordered_map<IconHandle, QIcon> table;
    return table;
}

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kInfoHeaderSize = 40;

QImage decodeDib(Bytes image) {
    using notify::readU16;
    using notify::readU32;
    if (image.size() < kInfoHeaderSize || readU32(image.data()) < kInfoHeaderSize) return {};
    const auto width = static_cast<std::int32_t>(readU32(image.data() + 4));
    // The height covers the colour bitmap and the AND mask below it.
    const auto doubleHeight = static_cast<std::int32_t>(readU32(image.data() + 8));
    const std::uint16_t bitCount = readU16(image.data() + 14);
    if (width <= 0 || width > 256 || doubleHeight <= 0 || doubleHeight > 512) return {};
    const int height = doubleHeight / 2;
    if (height == 0) return {};

    std::vector<std::uint8_t> file(6 + 16 + image.size());
    std::uint8_t* p = file.data();
    p[2] = 1;  // type: icon
    p[4] = 1;  // one image
    std::uint8_t* entry = p + 6;
    entry[0] = static_cast<std::uint8_t>(width == 256 ? 0 : width);
    entry[1] = static_cast<std::uint8_t>(height == 256 ? 0 : height);
    entry[2] = static_cast<std::uint8_t>(bitCount < 8 ? 1u << bitCount : 0);
    entry[4] = 1;  // planes
    entry[6] = static_cast<std::uint8_t>(bitCount);
    notify::writeU32(entry + 8, static_cast<std::uint32_t>(image.size()));
    notify::writeU32(entry + 12, 22);
    std::memcpy(p + 22, image.data(), image.size());

    QImage decoded;
    decoded.loadFromData(file.data(), static_cast<int>(file.size()), "ICO");
    if (decoded.isNull() || bitCount == 32) return decoded;

    // Qt's reader takes 24-bit images for 32-bit ones and drops their mask; the mask is applied here for
    // every depth without an alpha channel. It is the last part of the image: one bit a pixel, rows of
    // whole 32-bit words, bottom-up, 1 meaning transparent.
    const std::size_t rowBytes = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t maskBytes = rowBytes * static_cast<std::size_t>(height);
    if (maskBytes > image.size() - kInfoHeaderSize || decoded.size() != QSize(width, height)) return decoded;
    const std::uint8_t* mask = image.data() + image.size() - maskBytes;
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = mask + rowBytes * static_cast<std::size_t>(height - 1 - y);
        auto* pixels = reinterpret_cast<QRgb*>(decoded.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (row[x / 8] & (0x80 >> (x % 8))) pixels[x] = qRgba(0, 0, 0, 0);
        }
    }
    return decoded;
}

}  // namespace

namespace notify {

QIcon iconForHandle(IconHandle icon) {
    auto it = icons().find(icon);
    return it == icons().end() ? QIcon() : it->second;
}

}  // namespace notify

IconHandle createIconFromImage(Bytes image) {
    QImage decoded;
    if (image.size() >= sizeof kPngSignature && std::memcmp(image.data(), kPngSignature, 8) == 0) {
        decoded.loadFromData(image.data(), static_cast<int>(image.size()), "PNG");
    } else {
        decoded = decodeDib(image);
    }
    if (decoded.isNull()) return 0;
    // Handles count up from a base that no window handle reaches, so the two are never mistaken.
    static IconHandle next = 0x40000000;
    const IconHandle handle = next++;
    icons().emplace(handle, QIcon(QPixmap::fromImage(decoded)));
    return handle;
}

void destroyIcon(IconHandle icon) { icons().erase(icon); }

std::size_t liveIconCount() { return icons().size(); }

}  // namespace platform
