// SPDX-License-Identifier: GPL-3.0-or-later
// Picture files built to cost a careless reader minutes or gigabytes: the regression tests and the
// benchmark make them on the fly rather than keeping them as files.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace hostile {

using Bytes = std::vector<std::uint8_t>;

inline void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
inline void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}
inline void put32be(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

inline void pngChunk(Bytes& out, const char* type, const Bytes& data) {
    put32be(out, static_cast<std::uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32be(out, static_cast<std::uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// A whole, valid grey PNG of width x height, all black: a few hundred kilobytes for 8192x8192.
inline Bytes blackPng(std::uint32_t width, std::uint32_t height) {
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes header;
    put32be(header, width);
    put32be(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey
    pngChunk(out, "IHDR", header);
    z_stream z{};
    deflateInit(&z, 9);
    const std::vector<std::uint8_t> row(width + 1, 0);
    Bytes compressed;
    std::vector<std::uint8_t> buffer(1 << 16);
    for (std::uint32_t y = 0; y <= height; ++y) {
        z.next_in = const_cast<Bytef*>(row.data());
        z.avail_in = y < height ? static_cast<uInt>(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            deflate(&z, flush);
            compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    pngChunk(out, "IDAT", compressed);
    pngChunk(out, "IEND", {});
    return out;
}

// An icon file whose `entries` directory entries all point at the same picture data.
inline Bytes iconWithEntries(const Bytes& picture, int entries, std::uint8_t side = 0) {
    Bytes out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<std::uint32_t>(entries));
    const std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries);
    for (int i = 0; i < entries; ++i) {
        out.insert(out.end(), {side, side, 0, 0});
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<std::uint32_t>(picture.size()));
        put32(out, offset);
    }
    out.insert(out.end(), picture.begin(), picture.end());
    return out;
}

// The bitmap part of a 32-bit icon entry: header with the doubled height, pixels, AND mask.
inline Bytes iconBitmap(int side, std::uint32_t argb) {
    Bytes out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(side));
    put32(out, static_cast<std::uint32_t>(side * 2));
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i) put32(out, 0);
    for (int i = 0; i < side * side; ++i) put32(out, argb);
    const int maskRow = ((side + 31) / 32) * 4;
    out.insert(out.end(), static_cast<std::size_t>(maskRow * side), 0);
    return out;
}

// LZW data for `pixels` pixels of colour 0 with 2-bit codes: a clear code before every two pixels
// keeps every code 3 bits wide, so no table ever grows.
inline Bytes gifPixels(std::size_t pixels) {
    Bytes data = {2};  // minimum code size
    Bytes packed;
    std::uint32_t pending = 0;
    int count = 0;
    auto putCode = [&](std::uint32_t code) {
        pending |= code << count;
        count += 3;
        while (count >= 8) {
            packed.push_back(static_cast<std::uint8_t>(pending));
            pending >>= 8;
            count -= 8;
        }
    };
    for (std::size_t i = 0; i < pixels; i += 2) {
        putCode(4);
        putCode(0);
        if (i + 1 < pixels) putCode(0);
    }
    putCode(5);
    if (count > 0) packed.push_back(static_cast<std::uint8_t>(pending));
    for (std::size_t at = 0; at < packed.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, packed.size() - at);
        data.push_back(static_cast<std::uint8_t>(n));
        data.insert(data.end(), packed.begin() + static_cast<long>(at),
                    packed.begin() + static_cast<long>(at + n));
    }
    data.push_back(0);
    return data;
}

// A GIF of `frames` frames on a width x height screen; each frame is frameWidth x frameHeight (the
// whole screen unless given) at the top left corner, drawn over the previous ones.
inline Bytes animatedGif(int width, int height, int frames, int delayCs = 10, int frameWidth = 0,
                         int frameHeight = 0) {
    if (frameWidth <= 0) frameWidth = width;
    if (frameHeight <= 0) frameHeight = height;
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<std::uint32_t>(width));
    put16(out, static_cast<std::uint32_t>(height));
    out.insert(out.end(), {0x81, 0, 0});  // global table of 4 colours
    out.insert(out.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
    out.insert(out.end(), {0x21, 0xff, 11});
    for (char c : std::string("NETSCAPE2.0")) out.push_back(static_cast<std::uint8_t>(c));
    out.insert(out.end(), {3, 1, 0, 0, 0});
    const Bytes pixels = gifPixels(static_cast<std::size_t>(frameWidth) * frameHeight);
    for (int f = 0; f < frames; ++f) {
        out.insert(out.end(), {0x21, 0xf9, 4, 0x04});
        put16(out, static_cast<std::uint32_t>(delayCs));
        out.insert(out.end(), {0, 0});
        out.push_back(0x2c);
        put16(out, 0);
        put16(out, 0);
        put16(out, static_cast<std::uint32_t>(frameWidth));
        put16(out, static_cast<std::uint32_t>(frameHeight));
        out.push_back(0);
        out.insert(out.end(), pixels.begin(), pixels.end());
    }
    out.push_back(0x3b);
    return out;
}

// A GIF declaring a width x height screen with one tiny frame: tens of bytes.
inline Bytes declaredHugeGif(int width, int height) {
    Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
    put16(out, static_cast<std::uint32_t>(width));
    put16(out, static_cast<std::uint32_t>(height));
    out.insert(out.end(), {0x80, 0, 0, 0, 0, 0, 255, 255, 255});
    out.push_back(0x2c);
    put16(out, 0);
    put16(out, 0);
    put16(out, 1);
    put16(out, 1);
    out.push_back(0);
    const Bytes pixels = gifPixels(1);
    out.insert(out.end(), pixels.begin(), pixels.end());
    out.push_back(0x3b);
    return out;
}

// A 24-bit BMP of width x height whose pixel data is all zero; written sparse it costs no disk.
inline Bytes bmpHeader(std::int32_t width, std::int32_t height, std::uint32_t* pixelBytes) {
    const std::uint32_t stride = (static_cast<std::uint32_t>(width) * 3 + 3) & ~3u;
    *pixelBytes = stride * static_cast<std::uint32_t>(height);
    Bytes out = {'B', 'M'};
    put32(out, 54 + *pixelBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(height));
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);
    put32(out, *pixelBytes);
    for (int i = 0; i < 4; ++i) put32(out, 0);
    return out;
}

}  // namespace hostile
