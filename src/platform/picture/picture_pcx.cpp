// SPDX-License-Identifier: GPL-3.0-or-later
// PCX through SDL_image. Its loader sizes its surface from the header without a bound, so the header is
// checked here first.

#include <climits>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/picture/picture_decoders.h"

namespace platform::picture_detail {

namespace {

constexpr std::size_t kPcxHeaderSize = 128;

int readLittle16(Bytes bytes, std::size_t offset) { return bytes[offset] | (bytes[offset + 1] << 8); }

bool headerSizeAllowed(Bytes bytes) {
    if (bytes.size() < kPcxHeaderSize) return false;
    const long long width = readLittle16(bytes, 8) - readLittle16(bytes, 4) + 1LL;
    const long long height = readLittle16(bytes, 10) - readLittle16(bytes, 6) + 1LL;
    return pictureSizeAllowed(width, height);
}

QImage toImage(SDL_Surface* surface) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return {};
    // SDL's ARGB8888 and QImage's ARGB32 are both native 32-bit words 0xAARRGGBB.
    QImage image(argb->w, argb->h, QImage::Format_ARGB32);
    if (!image.isNull() && SDL_LockSurface(argb) == 0) {
        const auto* source = static_cast<const std::uint8_t*>(argb->pixels);
        for (int y = 0; y < argb->h; ++y) {
            std::memcpy(image.scanLine(y), source + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                        static_cast<std::size_t>(argb->w) * 4);
        }
        SDL_UnlockSurface(argb);
    } else {
        image = QImage();
    }
    SDL_FreeSurface(argb);
    return image;
}

}  // namespace

std::shared_ptr<DecodedPicture> decodePcx(Bytes bytes) {
    if (!headerSizeAllowed(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) return nullptr;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!source) return nullptr;
    SDL_Surface* surface = IMG_LoadPCX_RW(source);
    SDL_RWclose(source);
    if (!surface) return nullptr;

    QImage image;
    if (pictureSizeAllowed(surface->w, surface->h)) image = toImage(surface);
    SDL_FreeSurface(surface);
    if (image.isNull()) return nullptr;

    auto decoded = std::make_shared<DecodedPicture>();
    decoded->frames.push_back(toShownSize(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return decoded;
}

}  // namespace platform::picture_detail
