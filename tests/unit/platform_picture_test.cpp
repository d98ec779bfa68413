// SPDX-License-Identifier: GPL-3.0-or-later
#include <fstream>

#include <QBuffer>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "platform/picture/picture.h"
#include "support/hostile_pictures.h"
#include "support/test_support.h"

namespace {

using platform::ByteVector;
using platform::PictureFormat;

// A missing file gives an empty vector and no error, so tests that expect a refusal have to check
// for that themselves.
ByteVector readFixture(const std::string& name) {
    std::ifstream in(testsupport::fixturePath("pictures/" + name), std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct FormatCase {
    const char* name;
    ByteVector bytes;
    PictureFormat expected;
};

TEST(PictureFormatTest, IsToldFromTheFirstBytes) {
    // Valid signatures stand beside near misses that differ in one field. Six bytes of the PNG
    // signature are enough to recognise it, three are not. PCX is accepted only with version 0 or
    // 5 and a third byte of 1, and TIFF only when the order letters agree with the position of the
    // asterisk.
    const FormatCase cases[] = {
        {"png", {0x89, 'P', 'N', 'G', '\r', '\n'}, PictureFormat::Png},
        {"gif87a", {'G', 'I', 'F', '8', '7', 'a', 0}, PictureFormat::Gif},
        {"gif89a", {'G', 'I', 'F', '8', '9', 'a'}, PictureFormat::Gif},
        {"gif of another version", {'G', 'I', 'F', '8', '8', 'a'}, PictureFormat::Unknown},
        {"jpeg", {0xFF, 0xD8, 0xFF, 0xE0}, PictureFormat::Jpeg},
        {"bmp", {'B', 'M', 0, 0}, PictureFormat::Bmp},
        {"ico", {0, 0, 1, 0, 1, 0}, PictureFormat::Ico},
        {"cur", {0, 0, 2, 0, 1, 0}, PictureFormat::Cur},
        {"icon directory of type 3", {0, 0, 3, 0}, PictureFormat::Unknown},
        {"pcx version 0", {0x0A, 0, 1, 8}, PictureFormat::Pcx},
        {"pcx version 5", {0x0A, 5, 1, 8}, PictureFormat::Pcx},
        {"pcx version 1 does not exist", {0x0A, 1, 1, 8}, PictureFormat::Unknown},
        {"pcx without run-length encoding", {0x0A, 5, 0, 8}, PictureFormat::Unknown},
        {"tiff little-endian", {'I', 'I', '*', 0}, PictureFormat::Tiff},
        {"tiff big-endian", {'M', 'M', 0, '*'}, PictureFormat::Tiff},
        {"tiff with the wrong order mark", {'I', 'I', 0, '*'}, PictureFormat::Unknown},
        {"png signature cut short", {0x89, 'P', 'N'}, PictureFormat::Unknown},
        {"one byte", {'B'}, PictureFormat::Unknown},
        {"empty", {}, PictureFormat::Unknown},
        {"wave sound", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, PictureFormat::Unknown},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::detectPictureFormat(c.bytes), c.expected);
    }
}

struct FixtureCase {
    const char* file;
    PictureFormat format;
    int width;
    int height;
    int frames;  // the file's frames; only the first is decoded up front
};

TEST(DecodePictureTest, EveryFormatDecodesToItsSize) {
    // The icon holds a 16 and a 32 pixel image, and the expected 32x32 shows that the larger one
    // is chosen. For the animated file the frame count is 2 although only one frame is decoded
    // here.
    const FixtureCase cases[] = {
        {"rgba_4x3.png", PictureFormat::Png, 4, 3, 1},
        {"rgba_4x3_interlaced.png", PictureFormat::Png, 4, 3, 1},
        {"palette_5x2.png", PictureFormat::Png, 5, 2, 1},
        {"gray16_3x3.png", PictureFormat::Png, 3, 3, 1},
        {"still_87a_5x4.gif", PictureFormat::Gif, 5, 4, 1},
        {"still_89a_6x5.gif", PictureFormat::Gif, 6, 5, 1},
        {"animated_3x2.gif", PictureFormat::Gif, 3, 2, 2},
        {"white_7x6.jpg", PictureFormat::Jpeg, 7, 6, 1},
        {"lime_8x7.bmp", PictureFormat::Bmp, 8, 7, 1},
        {"two_images_16_32.ico", PictureFormat::Ico, 32, 32, 1},
        {"cyan_9x9.cur", PictureFormat::Cur, 9, 9, 1},
        {"blue_5x3.pcx", PictureFormat::Pcx, 5, 3, 1},
        {"magenta_6x4.tif", PictureFormat::Tiff, 6, 4, 1},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const ByteVector bytes = readFixture(c.file);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(platform::detectPictureFormat(bytes), c.format);
        const auto picture = platform::decodePicture(bytes);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width(), c.width);
        EXPECT_EQ(picture->height(), c.height);
        EXPECT_EQ(picture->frames.size(), 1u);
        EXPECT_EQ(picture->frameCount, c.frames);
        for (const QImage& frame : picture->frames) {
            // Whatever the source format, frames come out in this one pixel format, so code that
            // draws them needs no case for palettes or 16-bit grey.
            EXPECT_EQ(frame.format(), QImage::Format_ARGB32_Premultiplied);
            EXPECT_EQ(frame.size(), QSize(c.width, c.height));
        }
        // A picture either has no delays at all or exactly one per decoded frame, so a frame index
        // can be used for both lists.
        EXPECT_TRUE(picture->frameDelaysMs.empty() ||
                    picture->frameDelaysMs.size() == picture->frames.size());
    }
}

struct ColourCase {
    const char* file;
    QPoint at;
    QRgb expected;  // unpremultiplied, as QImage::pixel reports it
};

// One known pixel per fixture shows that channels are neither swapped nor lost.
TEST(DecodePictureTest, PixelsKeepTheirColourAndAlpha) {
    const ColourCase cases[] = {
        {"rgba_4x3.png", {0, 0}, qRgba(255, 0, 0, 255)},
        {"rgba_4x3.png", {3, 2}, qRgba(0, 0, 255, 255)},
        {"rgba_4x3_interlaced.png", {0, 0}, qRgba(255, 0, 0, 255)},
        {"rgba_4x3_interlaced.png", {3, 1}, qRgba(0, 0, 255, 255)},
        {"palette_5x2.png", {1, 0}, qRgba(255, 0, 0, 255)},
        {"gray16_3x3.png", {0, 0}, qRgba(0, 0, 0, 255)},
        {"still_89a_6x5.gif", {2, 2}, qRgba(255, 165, 0, 255)},
        {"lime_8x7.bmp", {4, 4}, qRgba(0, 255, 0, 255)},
        {"two_images_16_32.ico", {5, 5}, qRgba(0, 0, 255, 255)},
        {"cyan_9x9.cur", {4, 4}, qRgba(0, 255, 255, 255)},
        {"blue_5x3.pcx", {2, 1}, qRgba(0, 0, 255, 255)},
        {"magenta_6x4.tif", {1, 1}, qRgba(255, 0, 255, 255)},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << " at " << c.at.x() << "," << c.at.y());
        const auto picture = platform::decodePicture(readFixture(c.file));
        ASSERT_NE(picture, nullptr);
        // The comparison is exact. That works because the table has no JPEG row, whose lossy
        // compression could shift a channel slightly.
        EXPECT_EQ(picture->frames.front().pixel(c.at), c.expected);
    }
}

TEST(DecodePictureTest, PngAlphaIsKeptAndPremultiplied) {
    for (const char* file : {"rgba_4x3.png", "rgba_4x3_interlaced.png"}) {
        SCOPED_TRACE(file);
        const auto picture = platform::decodePicture(readFixture(file));
        ASSERT_NE(picture, nullptr);
        const QImage& image = picture->frames.front();
        EXPECT_EQ(qAlpha(image.pixel(1, 0)), 0);
        // Half-transparent green: stored premultiplied (128 * 255 / 255), read back unpremultiplied.
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(0));
        // The raw scan line is read because QImage::pixel would undo the premultiplication and
        // report green as 255. Here alpha and green must both be 128, the values actually stored.
        EXPECT_EQ(qAlpha(row[2]), 128);
        EXPECT_EQ(qGreen(row[2]), 128);
        EXPECT_EQ(qRed(row[2]), 0);
    }
    // The palette fixture's transparent entry becomes alpha 0.
    const auto palette = platform::decodePicture(readFixture("palette_5x2.png"));
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(qAlpha(palette->frames.front().pixel(0, 0)), 0);
}

TEST(DecodePictureTest, AnimatedGifPlaysItsFramesAndDelaysInTurn) {
    const auto picture = platform::decodePicture(readFixture("animated_3x2.gif"));
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->animated());
    EXPECT_EQ(picture->frameCount, 2);
    // There is one delay for two frames, because the list covers only what was decoded up front.
    // The second frame's 300 ms comes from the player below.
    ASSERT_EQ(picture->frameDelaysMs.size(), 1u);
    EXPECT_EQ(picture->frameDelaysMs[0], 100);
    EXPECT_EQ(picture->frames[0].pixel(1, 1), qRgb(255, 0, 0));
    platform::FramePlayer player(picture);
    // Twice round: after the last frame the first comes again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(player.index(), 0u);
        EXPECT_EQ(player.delayMs(), 100);
        EXPECT_EQ(player.image().pixel(1, 1), qRgb(255, 0, 0));
        player.advance();
        EXPECT_EQ(player.index(), 1u);
        EXPECT_EQ(player.delayMs(), 300);
        EXPECT_EQ(player.image().pixel(1, 1), qRgb(0, 255, 0));
        EXPECT_EQ(player.image().size(), QSize(3, 2));
        // The second advance of a round steps past the last frame. The next round then expects
        // index 0 again, which checks the wrap-around.
        player.advance();
    }
}

// Files that cost a careless reader minutes or gigabytes. Each is refused, or read at the size the
// program can show, from what its header and directory say, before any large buffer exists.
TEST(DecodePictureTest, HostilePicturesAreRefusedOrReadScaledDown) {
    const hostile::Bytes bigPng = hostile::blackPng(8192, 8192);
    const hostile::Bytes smallIcon = hostile::iconBitmap(16, 0xff00ff00);
    struct Refused {
        const char* what;
        hostile::Bytes bytes;
    } refused[] = {
        {"a GIF declaring 16384x4096", hostile::declaredHugeGif(16384, 4096)},
        {"an 8192x8192 PNG", bigPng},
        {"an icon of 8 entries, each the 8192x8192 PNG", hostile::iconWithEntries(bigPng, 8)},
        {"an icon of 1000 entries, each the 8192x8192 PNG", hostile::iconWithEntries(bigPng, 1000)},
        {"an icon of 1000 small entries", hostile::iconWithEntries(smallIcon, 1000, 16)},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::decodePicture(platform::Bytes(c.bytes.data(), c.bytes.size())), nullptr);
    }

    // Within bounds but larger than anything shown: read scaled down, keeping the shape.
    QImage camera(4000, 3000, QImage::Format_RGB32);
    camera.fill(qRgb(200, 120, 40));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(camera.save(&buffer, "JPEG", 80));
    const auto photo = platform::decodePicture(platform::Bytes(
        reinterpret_cast<const std::uint8_t*>(jpeg.constData()), static_cast<std::size_t>(jpeg.size())));
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->frames.front().size(), QSize(platform::kMaxShownWidth, platform::kMaxShownHeight));

    const hostile::Bytes widePng = hostile::blackPng(4000, 1000);
    const auto wide = platform::decodePicture(platform::Bytes(widePng.data(), widePng.size()));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->frames.front().size(), QSize(platform::kMaxShownWidth, 450));

    // An icon with a few honest entries still gives its largest.
    hostile::Bytes mixed = hostile::iconWithEntries(smallIcon, 3, 16);
    const auto icon = platform::decodePicture(platform::Bytes(mixed.data(), mixed.size()));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->frames.front().size(), QSize(16, 16));
}

// A long animation holds one frame at a time: its frames are decoded as it plays.
TEST(DecodePictureTest, LongAnimationsAreDecodedAsTheyPlay) {
    // One 250x188 frame takes 188000 bytes at four bytes a pixel, so holding all 500 decoded would
    // cost 94 MB.
    const hostile::Bytes gif = hostile::animatedGif(250, 188, 500);
    const auto picture = platform::decodePicture(platform::Bytes(gif.data(), gif.size()));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->frames.size(), 1u);
    EXPECT_EQ(picture->frameCount, 500);
    platform::FramePlayer player(picture);
    // Three steps from frame 0 lead to frame 3, which was not among the decoded frames and so has
    // to be produced by the player.
    for (int i = 0; i < 3; ++i) player.advance();
    EXPECT_EQ(player.index(), 3u);
    EXPECT_EQ(player.image().size(), QSize(250, 188));
}

TEST(DecodePictureTest, MalformedOrHugePicturesAreRefused) {
    const char* files[] = {
        "truncated.png", "huge_header.png", "png_signature_garbage.png", "huge.bmp", "huge.gif",
        "huge.pcx",      "garbage.bin",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const ByteVector bytes = readFixture(file);
        // An empty input is refused too, as the last line of this test shows. Without this check a
        // missing fixture would pass for a correct refusal.
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(platform::decodePicture(bytes), nullptr);
    }
    EXPECT_EQ(platform::decodePicture({}), nullptr);
}

// Every prefix of a good file is a file cut short; none may crash, and a prefix too short to hold the
// header is always refused.
TEST(DecodePictureTest, CutShortFilesNeverCrash) {
    for (const char* file : {"rgba_4x3.png", "animated_3x2.gif", "lime_8x7.bmp", "two_images_16_32.ico",
                             "cyan_9x9.cur", "blue_5x3.pcx", "magenta_6x4.tif", "white_7x6.jpg"}) {
        SCOPED_TRACE(file);
        const ByteVector bytes = readFixture(file);
        // Length 0 is included and the full length is not. From 16 bytes on the result is left
        // open: a cut file may be refused or may still give a picture, and the test only requires
        // that the call returns.
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            const auto picture = platform::decodePicture(platform::Bytes(bytes.data(), length));
            if (length < 16) {
                EXPECT_EQ(picture, nullptr) << "length " << length;
            }
        }
    }
}

TEST(DecodePictureTest, OnlyImmutableBytesAreCached) {
    // Stands for an embedded asset: it lives as long as the process.
    static const ByteVector asset = readFixture("rgba_4x3.png");
    const platform::Bytes assetBytes(asset);
    EXPECT_FALSE(platform::isImmutable(assetBytes));
    platform::registerImmutableRange(assetBytes);
    EXPECT_TRUE(platform::isImmutable(assetBytes));
    // Any part inside a registered range counts as immutable too, whereas an empty range does not.
    EXPECT_TRUE(platform::isImmutable(assetBytes.subspan(1, 10)));
    EXPECT_FALSE(platform::isImmutable({}));

    const auto first = platform::decodePicture(assetBytes);
    ASSERT_NE(first, nullptr);
    // Compares the pointers, not the pixels: the second call must hand back the very same picture
    // object.
    EXPECT_EQ(platform::decodePicture(assetBytes), first);

    const ByteVector copy = asset;
    // The copy has identical content at another address, so what counts is where the bytes are,
    // not what they say. Such memory could change later, which would make a cached picture stale.
    EXPECT_FALSE(platform::isImmutable(copy));
    const auto fromCopy = platform::decodePicture(copy);
    ASSERT_NE(fromCopy, nullptr);
    EXPECT_NE(fromCopy, first);
    // The first result is still held in fromCopy, so a new picture cannot happen to get the same
    // address, and the inequality really shows a second decode.
    EXPECT_NE(platform::decodePicture(copy), fromCopy);
    EXPECT_EQ(fromCopy->frames.front(), first->frames.front());
}

}  // namespace
