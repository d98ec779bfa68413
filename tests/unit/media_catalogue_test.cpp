// SPDX-License-Identifier: GPL-3.0-or-later
// Conformance of every embedded asset: each is a complete file of its stated format with the stated
// pixel size or encoding, because the windows and controls are laid out on those sizes.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "media/catalogue.h"
#include "platform/picture/picture.h"
#include "platform/sound/sound.h"

namespace {

using platform::Bytes;

std::uint32_t be32(Bytes b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
           b[at + 3];
}
std::uint16_t be16(Bytes b, std::size_t at) { return std::uint16_t((b[at] << 8) | b[at + 1]); }
std::uint32_t le32(Bytes b, std::size_t at) {
    return b[at] | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16) |
           (std::uint32_t(b[at + 3]) << 24);
}
std::uint16_t le16(Bytes b, std::size_t at) { return std::uint16_t(b[at] | (b[at + 1] << 8)); }

enum class Kind { Png, Jpeg, Gif, Wav, Midi, Ico };

struct Expected {
    const char* name;
    Kind kind;
    int width;  // pictures
    int height;
    double seconds;  // sounds
};

const Expected kExpected[] = {
    {"bg_main", Kind::Gif, 900, 675, 0},
    {"item_objects_normal", Kind::Png, 198, 78, 0},
    {"item_objects_hot", Kind::Png, 198, 78, 0},
    {"item_chinese_normal", Kind::Png, 198, 78, 0},
    {"item_chinese_hot", Kind::Png, 198, 78, 0},
    {"item_math_normal", Kind::Png, 198, 78, 0},
    {"item_math_hot", Kind::Png, 198, 78, 0},
    {"item_english_normal", Kind::Png, 198, 78, 0},
    {"item_english_hot", Kind::Png, 198, 78, 0},
    {"item_classics_normal", Kind::Png, 198, 78, 0},
    {"item_classics_hot", Kind::Png, 198, 78, 0},
    {"item_puzzles_normal", Kind::Png, 198, 78, 0},
    {"item_puzzles_hot", Kind::Png, 198, 78, 0},
    {"item_fun_normal", Kind::Png, 198, 78, 0},
    {"item_fun_hot", Kind::Png, 198, 78, 0},
    {"item_web_normal", Kind::Png, 145, 51, 0},
    {"item_web_hot", Kind::Png, 145, 51, 0},
    {"item_settings_normal", Kind::Png, 120, 42, 0},
    {"item_settings_hot", Kind::Png, 120, 42, 0},
    {"item_help_normal", Kind::Png, 130, 46, 0},
    {"item_help_hot", Kind::Png, 130, 46, 0},
    {"toggle_sound_on", Kind::Png, 70, 30, 0},
    {"toggle_sound_off", Kind::Png, 70, 30, 0},
    {"speaker_on", Kind::Png, 40, 40, 0},
    {"speaker_off", Kind::Png, 40, 40, 0},
    {"frame_default", Kind::Jpeg, 250, 188, 0},
    {"frame_overlay", Kind::Png, 263, 282, 0},
    {"button_normal", Kind::Jpeg, 120, 28, 0},
    {"button_hot", Kind::Jpeg, 120, 28, 0},
    {"sound_click", Kind::Wav, 0, 0, 0.358},
    {"sound_hover", Kind::Wav, 0, 0, 0.206},
    {"tray_icon", Kind::Ico, 0, 0, 0},
    {"music_main", Kind::Midi, 0, 0, 0},
    {"splash_picture", Kind::Jpeg, 560, 350, 0},
    {"bg_objects_initial", Kind::Jpeg, 900, 675, 0},
    {"bg_settings", Kind::Jpeg, 625, 418, 0},
    {"settings_button_hot", Kind::Jpeg, 115, 27, 0},
    {"settings_load_normal", Kind::Jpeg, 115, 27, 0},
    {"settings_confirm_normal", Kind::Jpeg, 115, 27, 0},
    {"settings_confirm_disabled", Kind::Jpeg, 115, 27, 0},
    {"settings_default_normal", Kind::Jpeg, 115, 27, 0},
    {"settings_exit_normal", Kind::Jpeg, 115, 27, 0},
};

void checkPng(Bytes b, const Expected& e) {
    ASSERT_GE(b.size(), 33u);
    ASSERT_EQ(0, std::memcmp(b.data(), "\x89PNG\r\n\x1a\n", 8));
    ASSERT_EQ(0, std::memcmp(b.data() + 12, "IHDR", 4));
    EXPECT_EQ(be32(b, 16), std::uint32_t(e.width));
    EXPECT_EQ(be32(b, 20), std::uint32_t(e.height));
    EXPECT_EQ(b[24], 8) << "bit depth";
    EXPECT_EQ(b[25], 6) << "colour type RGBA";
    EXPECT_EQ(b[28], 0) << "interlace";
    // The alpha channel is used for the shapes: at least one pixel is fully transparent.
    auto decoded = platform::decodePicture(b);
    ASSERT_TRUE(decoded);
    const QImage& image = decoded->frames.front();
    bool anyTransparent = false;
    for (int y = 0; y < image.height() && !anyTransparent; ++y)
        for (int x = 0; x < image.width() && !anyTransparent; ++x)
            anyTransparent = qAlpha(image.pixel(x, y)) == 0;
    EXPECT_TRUE(anyTransparent) << "no transparent pixel";
}

void checkJpeg(Bytes b, const Expected& e) {
    ASSERT_GE(b.size(), 4u);
    ASSERT_EQ(b[0], 0xFF);
    ASSERT_EQ(b[1], 0xD8);
    std::size_t at = 2;
    std::optional<std::uint8_t> sof;
    while (at + 4 <= b.size()) {
        ASSERT_EQ(b[at], 0xFF) << "marker expected at " << at;
        const std::uint8_t marker = b[at + 1];
        const std::size_t length = be16(b, at + 2);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            sof = marker;
            ASSERT_LE(at + 2 + length, b.size());
            EXPECT_EQ(be16(b, at + 5), e.height);
            EXPECT_EQ(be16(b, at + 7), e.width);
            EXPECT_EQ(b[at + 9], 3) << "components";
            break;
        }
        at += 2 + length;
    }
    ASSERT_TRUE(sof.has_value()) << "no frame header";
    EXPECT_EQ(*sof, 0xC0) << "baseline";
    EXPECT_EQ(b[b.size() - 2], 0xFF);
    EXPECT_EQ(b[b.size() - 1], 0xD9) << "complete file ends with EOI";
}

void checkGif(Bytes b, const Expected& e) {
    ASSERT_GE(b.size(), 13u + 768u);
    ASSERT_EQ(0, std::memcmp(b.data(), "GIF89a", 6));
    EXPECT_EQ(le16(b, 6), e.width);
    EXPECT_EQ(le16(b, 8), e.height);
    const std::uint8_t packed = b[10];
    ASSERT_TRUE(packed & 0x80) << "global palette";
    EXPECT_EQ(packed & 0x07, 7) << "256 colours";
    std::size_t at = 13 + 768;
    int images = 0;
    bool transparent255 = false;
    while (at < b.size()) {
        const std::uint8_t block = b[at];
        if (block == 0x3B) break;
        if (block == 0x21) {
            const std::uint8_t label = b[at + 1];
            if (label == 0xF9) {
                ASSERT_EQ(b[at + 2], 4);
                transparent255 = (b[at + 3] & 1) && b[at + 6] == 255;
            }
            at += 2;
            while (at < b.size() && b[at] != 0) at += 1 + b[at];
            ++at;
        } else if (block == 0x2C) {
            ++images;
            ASSERT_LE(at + 10, b.size());
            const std::uint8_t imagePacked = b[at + 9];
            EXPECT_FALSE(imagePacked & 0x40) << "interlaced";
            EXPECT_FALSE(imagePacked & 0x80) << "local palette";
            at += 10 + 1;  // descriptor and LZW minimum code size
            while (at < b.size() && b[at] != 0) at += 1 + b[at];
            ++at;
        } else {
            FAIL() << "unknown block " << int(block) << " at " << at;
        }
    }
    EXPECT_EQ(images, 1) << "one still frame";
    EXPECT_TRUE(transparent255) << "transparent index 255";
    auto decoded = platform::decodePicture(b);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), e.width);
    EXPECT_EQ(decoded->height(), e.height);
}

void checkWav(Bytes b, const Expected& e) {
    ASSERT_GE(b.size(), 44u);
    ASSERT_EQ(platform::detectSoundKind(b), platform::SoundKind::Wave);
    ASSERT_EQ(0, std::memcmp(b.data() + 12, "fmt ", 4));
    EXPECT_EQ(le32(b, 4), b.size() - 8) << "RIFF size";
    EXPECT_EQ(le16(b, 20), 1) << "PCM";
    EXPECT_EQ(le16(b, 22), 1) << "mono";
    EXPECT_EQ(le32(b, 24), 44100u);
    EXPECT_EQ(le16(b, 34), 8) << "bits";
    ASSERT_EQ(0, std::memcmp(b.data() + 36, "data", 4));
    const std::uint32_t samples = le32(b, 40);
    EXPECT_LE(44u + samples, b.size());
    EXPECT_NEAR(samples / 44100.0, e.seconds, 0.001);
}

// Reads a variable-length quantity of a MIDI track.
std::uint32_t readVarLen(Bytes b, std::size_t& at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4 && at < b.size(); ++i) {
        const std::uint8_t byte = b[at++];
        value = (value << 7) | (byte & 0x7F);
        if (!(byte & 0x80)) break;
    }
    return value;
}

void checkMidi(Bytes b, const Expected&) {
    ASSERT_EQ(platform::detectSoundKind(b), platform::SoundKind::Midi);
    ASSERT_EQ(be32(b, 4), 6u);
    EXPECT_EQ(be16(b, 8), 1) << "format";
    ASSERT_EQ(be16(b, 10), 15) << "tracks";
    EXPECT_EQ(be16(b, 12), 480) << "division";
    std::size_t at = 14;
    std::set<int> channelsSeen;
    std::optional<std::uint32_t> tempo;
    bool fourFour = false;
    for (int track = 0; track < 15; ++track) {
        SCOPED_TRACE("track " + std::to_string(track));
        ASSERT_LE(at + 8, b.size());
        ASSERT_EQ(0, std::memcmp(b.data() + at, "MTrk", 4));
        const std::size_t end = at + 8 + be32(b, at + 4);
        ASSERT_LE(end, b.size());
        at += 8;
        std::uint32_t tick = 0;
        std::uint8_t status = 0;
        std::set<int> trackChannels;
        bool ended = false;
        while (at < end && !ended) {
            tick += readVarLen(b, at);
            std::uint8_t first = b[at];
            if (first & 0x80) {
                status = first;
                ++at;
            }
            if (status == 0xFF) {
                const std::uint8_t type = b[at++];
                const std::uint32_t length = readVarLen(b, at);
                if (type == 0x51 && length == 3) tempo = (b[at] << 16) | (b[at + 1] << 8) | b[at + 2];
                if (type == 0x58 && length >= 2) fourFour = b[at] == 4 && b[at + 1] == 2;
                if (type == 0x2F) ended = true;
                at += length;
            } else if (status == 0xF0 || status == 0xF7) {
                at += readVarLen(b, at);
            } else {
                trackChannels.insert(status & 0x0F);
                const std::uint8_t kind = status & 0xF0;
                at += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            }
        }
        EXPECT_TRUE(ended);
        EXPECT_EQ(tick, 58560u) << "length in ticks";
        if (track == 0) {
            EXPECT_TRUE(trackChannels.empty()) << "tempo track holds no notes";
        } else {
            ASSERT_EQ(trackChannels.size(), 1u) << "one channel per track";
            channelsSeen.insert(*trackChannels.begin());
        }
        at = end;
    }
    EXPECT_EQ(channelsSeen.size(), 14u);
    EXPECT_TRUE(channelsSeen.count(9)) << "percussion on channel 10";
    ASSERT_TRUE(tempo.has_value());
    EXPECT_EQ(*tempo, 479999u);
    EXPECT_TRUE(fourFour);
}

void checkIco(Bytes b, const Expected&) {
    ASSERT_GE(b.size(), 70u);
    EXPECT_EQ(le16(b, 0), 0);
    EXPECT_EQ(le16(b, 2), 1) << "icon";
    ASSERT_EQ(le16(b, 4), 4) << "four images";
    const int sizes[] = {16, 24, 32, 48};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(b[entry], sizes[i]);
        EXPECT_EQ(b[entry + 1], sizes[i]);
        EXPECT_EQ(le16(b, entry + 6), 32) << "bit count";
        const std::uint32_t length = le32(b, entry + 8);
        const std::uint32_t offset = le32(b, entry + 12);
        ASSERT_LE(std::size_t(offset) + length, b.size());
        EXPECT_EQ(le32(b, offset), 40u) << "uncompressed DIB";
        EXPECT_EQ(le32(b, offset + 4), std::uint32_t(sizes[i]));
        EXPECT_EQ(le32(b, offset + 8), std::uint32_t(2 * sizes[i])) << "height includes the mask";
        EXPECT_EQ(le16(b, offset + 14), 32);
        if (i == 0) {
            EXPECT_EQ(offset, 70u);
            EXPECT_EQ(length, 1128u);
        }
    }
    auto decoded = platform::decodePicture(b);
    ASSERT_TRUE(decoded);
}

TEST(MediaCatalogue, EveryAssetHasItsFormatAndSize) {
    ASSERT_EQ(std::size(kExpected), media::kCatalogue.size());
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.name);
        const Bytes bytes = media::findAsset(e.name);
        ASSERT_FALSE(bytes.empty()) << "missing";
        switch (e.kind) {
            case Kind::Png:
                checkPng(bytes, e);
                break;
            case Kind::Jpeg:
                checkJpeg(bytes, e);
                break;
            case Kind::Gif:
                checkGif(bytes, e);
                break;
            case Kind::Wav:
                checkWav(bytes, e);
                break;
            case Kind::Midi:
                checkMidi(bytes, e);
                break;
            case Kind::Ico:
                checkIco(bytes, e);
                break;
        }
        if (e.kind == Kind::Png || e.kind == Kind::Jpeg) {
            auto decoded = platform::decodePicture(bytes);
            ASSERT_TRUE(decoded) << "does not decode";
            EXPECT_EQ(decoded->width(), e.width);
            EXPECT_EQ(decoded->height(), e.height);
        }
    }
}

TEST(MediaCatalogue, HotPicturesMatchTheirNormalSize) {
    for (const auto& asset : media::kCatalogue) {
        const std::string name(asset.name);
        if (!name.ends_with("_hot") || !name.starts_with("item_")) continue;
        SCOPED_TRACE(name);
        const std::string normal = name.substr(0, name.size() - 4) + "_normal";
        auto hot = platform::decodePicture(*asset.bytes);
        auto rest = platform::decodePicture(media::findAsset(normal));
        ASSERT_TRUE(hot && rest);
        EXPECT_EQ(hot->width(), rest->width());
        EXPECT_EQ(hot->height(), rest->height());
        EXPECT_NE(hot->frames.front(), rest->frames.front()) << "the hot picture must look lit";
    }
}

TEST(MediaCatalogue, NamesAreUniqueAndUnknownNamesAreEmpty) {
    std::set<std::string_view> names;
    for (const auto& asset : media::kCatalogue) EXPECT_TRUE(names.insert(asset.name).second) << asset.name;
    EXPECT_TRUE(media::findAsset("no_such_asset").empty());
    EXPECT_EQ(media::program_icon.data(), media::tray_icon.data());
}

TEST(MediaCatalogue, FrameOverlayWindowShowsThePhoto) {
    // The overlay's transparent window lies over a 250x188 photo placed at (5, 86).
    auto overlay = platform::decodePicture(media::frame_overlay);
    ASSERT_TRUE(overlay);
    const QImage& image = overlay->frames.front();
    for (QPoint p : {QPoint(130, 180), QPoint(20, 100), QPoint(240, 260)}) {
        EXPECT_EQ(qAlpha(image.pixel(p)), 0) << "window not transparent at " << p.x() << "," << p.y();
    }
    EXPECT_GT(qAlpha(image.pixel(1, 180)), 0) << "the frame's border is drawn left of the window";
}

}  // namespace
