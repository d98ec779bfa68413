// SPDX-License-Identifier: GPL-3.0-or-later
// PNG through libpng itself: every colour type is brought to 8-bit BGRA so that one row of libpng output
// is one row of a QImage, then premultiplied for blending.

#include <csetjmp>
#include <cstring>
#include <vector>

#include <png.h>

#include "platform/picture/picture_decoders.h"

namespace platform::picture_detail {

namespace {

// Everything the libpng callbacks and the setjmp frame share. It lives in the caller's frame, so a
// longjmp out of libpng never skips a destructor.
struct PngRead {
    Bytes bytes;
    std::size_t offset = 0;
    QImage* image = nullptr;
    std::vector<png_bytep>* rows = nullptr;
    bool pixelsRead = false;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* state = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > state->bytes.size() - state->offset) png_error(png, "unexpected end of data");
    std::memcpy(out, state->bytes.data() + state->offset, length);
    state->offset += length;
}

[[noreturn]] void failRead(png_structp png, png_const_charp) { png_longjmp(png, 1); }

void ignoreWarning(png_structp, png_const_charp) {}

void prepareImage(PngRead& state, png_uint_32 width, png_uint_32 height) {
    *state.image = QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
    state.rows->clear();
    if (state.image->isNull()) return;
    state.rows->reserve(height);
    for (png_uint_32 y = 0; y < height; ++y)
        state.rows->push_back(state.image->scanLine(static_cast<int>(y)));
}

// Only trivially destructible locals here: libpng leaves this frame by longjmp on any error.
bool readPng(png_structp png, png_infop info, PngRead& state) {
    // A fault after the last row (a damaged or missing end chunk) still leaves a whole picture.
    if (setjmp(png_jmpbuf(png))) return state.pixelsRead;

    png_set_read_fn(png, &state, readFromMemory);
    png_set_user_limits(png, kMaxPictureSide, kMaxPictureSide);
    png_read_info(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!pictureSizeAllowed(width, height)) return false;

    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (bitDepth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    // QImage::Format_ARGB32 is a native 32-bit word 0xAARRGGBB: bytes B, G, R, A on little-endian.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        png_set_bgr(png);
    } else {
        png_set_swap_alpha(png);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) return false;

    prepareImage(state, width, height);
    if (state.rows->empty()) return false;
    png_read_image(png, state.rows->data());
    state.pixelsRead = true;
    png_read_end(png, nullptr);
    return true;
}

}  // namespace

std::shared_ptr<DecodedPicture> decodePng(Bytes bytes) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failRead, ignoreWarning);
    if (!png) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }

    QImage image;
    std::vector<png_bytep> rows;
    PngRead state{bytes, 0, &image, &rows};
    const bool ok = readPng(png, info, state);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return nullptr;

    auto decoded = std::make_shared<DecodedPicture>();
    decoded->frames.push_back(toShownSize(image).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return decoded;
}

}  // namespace platform::picture_detail
