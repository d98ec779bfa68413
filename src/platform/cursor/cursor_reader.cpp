// SPDX-License-Identifier: GPL-3.0-or-later
// Reading animated cursor files: a RIFF "ACON" container whose frames are whole icon or cursor files.
// Every size and offset comes from outside the program, so each one is checked against what is really
// there before it is used; anything that does not add up makes the whole file unusable.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/cursor/cursor.h"
#include "platform/picture/picture.h"

namespace platform {

namespace {

constexpr std::uint32_t kMaxFrames = 1024;
constexpr std::uint32_t kMaxSteps = 4096;
constexpr int kMaxDimension = 256;
// All frames together; keeps a small file from asking for hundreds of megabytes of pixels.
constexpr long long kMaxTotalPixels = 16LL * 1024 * 1024;
constexpr std::uint32_t kHeaderSize = 36;
constexpr std::uint32_t kFlagIconFrames = 1;
constexpr std::uint32_t kFlagSequence = 2;

std::uint16_t le16(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t le32(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

std::uint32_t be32(Bytes bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) << 24 |
           static_cast<std::uint32_t>(bytes[offset + 1]) << 16 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 8 | static_cast<std::uint32_t>(bytes[offset + 3]);
}

bool hasTag(Bytes bytes, std::size_t offset, const char (&tag)[5]) {
    return bytes.size() >= offset + 4 && std::memcmp(bytes.data() + offset, tag, 4) == 0;
}

struct Chunk {
    std::array<char, 4> id;
    Bytes body;
    bool is(const char (&tag)[5]) const { return std::memcmp(id.data(), tag, 4) == 0; }
};

// Splits a run of RIFF chunks. A chunk whose size reaches past the area, or a stray partial header, makes
// the run malformed. The pad byte after an odd-sized chunk may be missing at the very end.
bool splitChunks(Bytes area, std::vector<Chunk>& chunks) {
    std::size_t pos = 0;
    while (pos < area.size()) {
        if (area.size() - pos < 8) return false;
        Chunk chunk;
        std::memcpy(chunk.id.data(), area.data() + pos, 4);
        const std::uint32_t size = le32(area, pos + 4);
        pos += 8;
        if (size > area.size() - pos) return false;
        chunk.body = area.subspan(pos, size);
        chunks.push_back(chunk);
        pos += size;
        if ((size & 1) != 0 && pos < area.size()) ++pos;
    }
    return true;
}

bool validDimension(long long value) { return value >= 1 && value <= kMaxDimension; }

// A PNG-compressed frame: the size is checked in its header before anything is decoded.
std::optional<QImage> decodePngImage(Bytes data) {
    if (data.size() < 24 || !hasTag(data, 12, "IHDR")) return std::nullopt;
    if (!validDimension(be32(data, 16)) || !validDimension(be32(data, 20))) return std::nullopt;
    const std::shared_ptr<const DecodedPicture> picture = decodePicture(data);
    if (!picture || picture->frames.empty()) return std::nullopt;
    const QImage& image = picture->frames.front();
    if (!validDimension(image.width()) || !validDimension(image.height())) return std::nullopt;
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// A device-independent bitmap as stored in icon files: the colour image of doubled height's upper half,
// bottom-up, followed by a 1-bit AND mask (1 = transparent).
std::optional<QImage> decodeDibImage(Bytes data) {
    if (data.size() < 40) return std::nullopt;
    const std::uint32_t headerSize = le32(data, 0);
    if (headerSize < 40 || headerSize > data.size()) return std::nullopt;
    const auto width = static_cast<std::int32_t>(le32(data, 4));
    const auto doubledHeight = static_cast<std::int32_t>(le32(data, 8));
    const int bitCount = le16(data, 14);
    const std::uint32_t compression = le32(data, 16);
    const std::uint32_t coloursUsed = le32(data, 32);
    const long long height = doubledHeight / 2;
    if (!validDimension(width) || !validDimension(height) || compression != 0) return std::nullopt;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return std::nullopt;

    std::size_t paletteSize = 0;
    if (bitCount <= 8) {
        const std::uint32_t maxColours = 1u << bitCount;
        if (coloursUsed > maxColours) return std::nullopt;
        paletteSize = coloursUsed != 0 ? coloursUsed : maxColours;
    }
    const std::size_t paletteOffset = headerSize;
    const std::size_t colourStride = ((static_cast<std::size_t>(width) * bitCount + 31) / 32) * 4;
    const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
    const std::size_t colourOffset = paletteOffset + paletteSize * 4;
    const std::size_t maskOffset = colourOffset + colourStride * height;
    if (maskOffset > data.size()) return std::nullopt;
    const bool hasMask = data.size() - maskOffset >= maskStride * height;
    // Only a 32-bit image can do without its mask: its alpha channel says the same.
    if (!hasMask && bitCount != 32) return std::nullopt;

    const int w = width;
    const int h = static_cast<int>(height);
    QImage image(w, h, QImage::Format_ARGB32);
    if (image.isNull()) return std::nullopt;

    bool anyAlpha = false;
    if (bitCount == 32) {
        for (int y = 0; y < h && !anyAlpha; ++y) {
            const std::size_t row = colourOffset + colourStride * y;
            for (int x = 0; x < w; ++x) {
                if (data[row + x * 4 + 3] != 0) {
                    anyAlpha = true;
                    break;
                }
            }
        }
    }

    for (int y = 0; y < h; ++y) {
        const int sourceRow = h - 1 - y;
        const std::size_t colourRow = colourOffset + colourStride * sourceRow;
        const std::size_t maskRow = maskOffset + maskStride * sourceRow;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            std::uint8_t blue = 0, green = 0, red = 0, alpha = 255;
            std::size_t index = 0;
            switch (bitCount) {
                case 32: {
                    const std::size_t at = colourRow + x * 4;
                    blue = data[at], green = data[at + 1], red = data[at + 2];
                    if (anyAlpha) alpha = data[at + 3];
                    break;
                }
                case 24: {
                    const std::size_t at = colourRow + x * 3;
                    blue = data[at], green = data[at + 1], red = data[at + 2];
                    break;
                }
                case 8:
                    index = data[colourRow + x];
                    break;
                case 4:
                    index = (data[colourRow + x / 2] >> ((x % 2 == 0) ? 4 : 0)) & 0x0F;
                    break;
                case 1:
                    index = (data[colourRow + x / 8] >> (7 - x % 8)) & 0x01;
                    break;
            }
            if (bitCount <= 8) {
                if (index >= paletteSize) return std::nullopt;
                const std::size_t at = paletteOffset + index * 4;
                blue = data[at], green = data[at + 1], red = data[at + 2];
            }
            if (hasMask && !anyAlpha && ((data[maskRow + x / 8] >> (7 - x % 8)) & 0x01) != 0) alpha = 0;
            line[x] = qRgba(red, green, blue, alpha);
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// One frame: a whole .ico or .cur file. Its first image is the frame; a cursor file carries the hotspot
// in its directory entry, an icon is pointed with its centre.
std::optional<AnimatedCursorData::Frame> decodeIconFile(Bytes file) {
    if (file.size() < 6 + 16 || le16(file, 0) != 0) return std::nullopt;
    const int type = le16(file, 2);
    const int count = le16(file, 4);
    if ((type != 1 && type != 2) || count < 1 || file.size() < 6 + 16 * static_cast<std::size_t>(count)) {
        return std::nullopt;
    }
    const std::size_t entry = 6;
    const std::uint32_t imageSize = le32(file, entry + 8);
    const std::uint32_t imageOffset = le32(file, entry + 12);
    if (imageOffset > file.size() || imageSize > file.size() - imageOffset || imageSize == 0)
        return std::nullopt;
    const Bytes data = file.subspan(imageOffset, imageSize);

    static constexpr std::uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool png = data.size() >= 8 && std::memcmp(data.data(), kPngSignature, 8) == 0;
    std::optional<QImage> image = png ? decodePngImage(data) : decodeDibImage(data);
    if (!image) return std::nullopt;

    AnimatedCursorData::Frame frame;
    frame.image = std::move(*image);
    const int w = frame.image.width();
    const int h = frame.image.height();
    if (type == 2) {
        frame.hotspot =
            QPoint(std::min<int>(le16(file, entry + 4), w - 1), std::min<int>(le16(file, entry + 6), h - 1));
    } else {
        frame.hotspot = QPoint(w / 2, h / 2);
    }
    return frame;
}

}  // namespace

std::optional<AnimatedCursorData> parseAnimatedCursor(Bytes bytes) {
    if (bytes.size() < 12 || !hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "ACON")) return std::nullopt;
    const std::uint32_t riffSize = le32(bytes, 4);
    if (riffSize < 4 || riffSize > bytes.size() - 8) return std::nullopt;

    std::vector<Chunk> chunks;
    if (!splitChunks(bytes.subspan(12, riffSize - 4), chunks)) return std::nullopt;

    const Chunk* header = nullptr;
    const Chunk* rates = nullptr;
    const Chunk* sequence = nullptr;
    std::vector<Chunk> icons;
    bool haveFrameList = false;
    for (const Chunk& chunk : chunks) {
        if (chunk.is("anih") && !header) {
            header = &chunk;
        } else if (chunk.is("rate") && !rates) {
            rates = &chunk;
        } else if (chunk.is("seq ") && !sequence) {
            sequence = &chunk;
        } else if (chunk.is("LIST") && hasTag(chunk.body, 0, "fram") && !haveFrameList) {
            haveFrameList = true;
            std::vector<Chunk> inner;
            if (!splitChunks(chunk.body.subspan(4), inner)) return std::nullopt;
            for (const Chunk& item : inner) {
                if (item.is("icon")) icons.push_back(item);
            }
        }
    }
    if (!header || header->body.size() < kHeaderSize || le32(header->body, 0) != kHeaderSize)
        return std::nullopt;

    const Bytes anih = header->body;
    const std::uint32_t frameCount = le32(anih, 4);
    const std::uint32_t stepCount = le32(anih, 8);
    const std::uint32_t displayRate = le32(anih, 28);
    const std::uint32_t flags = le32(anih, 32);
    if (frameCount == 0 || frameCount > kMaxFrames || stepCount == 0 || stepCount > kMaxSteps)
        return std::nullopt;
    // Frames stored as bare bitmaps instead of icon files are not something any cursor editor writes.
    if ((flags & kFlagIconFrames) == 0) return std::nullopt;
    if (icons.size() < frameCount) return std::nullopt;

    AnimatedCursorData result;
    const bool sequenced = (flags & kFlagSequence) != 0;
    const std::uint32_t steps = sequenced ? stepCount : frameCount;
    if (sequenced) {
        if (!sequence || sequence->body.size() < 4 * static_cast<std::size_t>(steps)) return std::nullopt;
        for (std::uint32_t i = 0; i < steps; ++i) {
            const std::uint32_t index = le32(sequence->body, 4 * i);
            if (index >= frameCount) return std::nullopt;
            result.sequence.push_back(static_cast<int>(index));
        }
    } else {
        for (std::uint32_t i = 0; i < steps; ++i) result.sequence.push_back(static_cast<int>(i));
    }
    // A rate of 0 would spin the animation as fast as the timer allows; it is read as the shortest one.
    auto usableRate = [](std::uint32_t jiffies) {
        return static_cast<int>(std::clamp<std::uint32_t>(jiffies, 1, 6000));
    };
    if (rates) {
        if (rates->body.size() < 4 * static_cast<std::size_t>(steps)) return std::nullopt;
        for (std::uint32_t i = 0; i < steps; ++i)
            result.ratesJiffies.push_back(usableRate(le32(rates->body, 4 * i)));
    } else {
        result.ratesJiffies.assign(steps, usableRate(displayRate));
    }

    long long totalPixels = 0;
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        std::optional<AnimatedCursorData::Frame> frame = decodeIconFile(icons[i].body);
        if (!frame) return std::nullopt;
        totalPixels += static_cast<long long>(frame->image.width()) * frame->image.height();
        if (totalPixels > kMaxTotalPixels) return std::nullopt;
        result.frames.push_back(std::move(*frame));
    }
    return result;
}

}  // namespace platform
