// SPDX-License-Identifier: GPL-3.0-or-later
// The animated-cursor reader: the committed fixtures read back as drawn, and a table of broken files,
// built from a known-good one by changing one thing each, is refused without reading out of bounds.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/cursor/cursor.h"
#include "support/test_support.h"

namespace {

using platform::AnimatedCursorData;
using platform::ByteVector;

ByteVector readFixture(const std::string& name) {
    std::ifstream file(testsupport::fixturePath("cursors/" + name), std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(file), {});
}

// --- a small writer of animated cursor files, for the broken variants ----------------------------------

void put(ByteVector& out, std::uint32_t value, int size = 4) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void putTag(ByteVector& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void putChunk(ByteVector& out, const char* tag, const ByteVector& body) {
    putTag(out, tag);
    put(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 != 0) out.push_back(0);
}

struct Dib {
    std::int32_t width = 4;
    std::int32_t height = 4;
    std::uint16_t bits = 32;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    bool mask = true;
};

ByteVector makeDib(const Dib& d) {
    ByteVector out;
    put(out, 40);
    put(out, static_cast<std::uint32_t>(d.width));
    put(out, static_cast<std::uint32_t>(d.height * 2));
    put(out, 1, 2);
    put(out, d.bits, 2);
    put(out, d.compression);
    for (int i = 0; i < 3; ++i) put(out, 0);
    put(out, d.coloursUsed);
    put(out, 0);
    const std::uint32_t paletteEntries = d.bits <= 8 ? (d.coloursUsed ? d.coloursUsed : 1u << d.bits) : 0;
    for (std::uint32_t i = 0; i < paletteEntries; ++i) put(out, 0x00FF8040);
    const std::size_t width = d.width > 0 ? static_cast<std::size_t>(d.width) : 0;
    const std::size_t height = d.height > 0 ? static_cast<std::size_t>(d.height) : 0;
    const std::size_t stride = (width * d.bits + 31) / 32 * 4;
    out.insert(out.end(), stride * height, 0xC8);
    if (d.mask) out.insert(out.end(), (width + 31) / 32 * 4 * height, 0x00);
    return out;
}

struct IconFile {
    std::uint16_t type = 2;
    std::uint16_t hotX = 1;
    std::uint16_t hotY = 2;
    ByteVector image = makeDib({});
    std::int64_t offsetShift = 0;  // moves the recorded image offset away from the image
    std::int64_t sizeShift = 0;    // misstates the recorded image size
};

ByteVector makeIcon(const IconFile& f) {
    ByteVector out;
    put(out, 0, 2);
    put(out, f.type, 2);
    put(out, 1, 2);
    out.insert(out.end(), {4, 4, 0, 0});
    put(out, f.hotX, 2);
    put(out, f.hotY, 2);
    put(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(f.image.size()) + f.sizeShift));
    put(out, static_cast<std::uint32_t>(22 + f.offsetShift));
    out.insert(out.end(), f.image.begin(), f.image.end());
    return out;
}

struct Ani {
    const char* form = "ACON";
    bool header = true;
    std::uint32_t headerSize = 36;
    std::uint32_t chunkSize = 36;
    std::uint32_t frames = 2;
    std::uint32_t steps = 3;
    std::uint32_t displayRate = 4;
    std::uint32_t flags = 3;
    std::vector<std::uint32_t> rates = {5, 6, 7};
    std::vector<std::uint32_t> sequence = {0, 1, 0};
    std::vector<ByteVector> icons = {makeIcon({}), makeIcon({})};
    std::int64_t riffSizeShift = 0;
};

ByteVector makeAni(const Ani& a) {
    ByteVector body;
    putTag(body, a.form);
    if (a.header) {
        ByteVector anih;
        for (std::uint32_t v : {a.headerSize, a.frames, a.steps, 0u, 0u, 32u, 1u, a.displayRate, a.flags}) {
            put(anih, v);
        }
        anih.resize(a.chunkSize, 0);
        putChunk(body, "anih", anih);
    }
    if (!a.rates.empty()) {
        ByteVector rate;
        for (std::uint32_t r : a.rates) put(rate, r);
        putChunk(body, "rate", rate);
    }
    if (!a.sequence.empty()) {
        ByteVector seq;
        for (std::uint32_t s : a.sequence) put(seq, s);
        putChunk(body, "seq ", seq);
    }
    ByteVector list;
    putTag(list, "fram");
    for (const ByteVector& icon : a.icons) putChunk(list, "icon", icon);
    putChunk(body, "LIST", list);
    ByteVector out;
    putTag(out, "RIFF");
    put(out, static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + a.riffSizeShift));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

ByteVector pngHeaderClaiming(std::uint32_t width, std::uint32_t height) {
    ByteVector png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<std::uint8_t>(v >> shift));
    }
    png.insert(png.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    png.insert(png.end(), 40, 0x55);  // no valid image data follows
    return png;
}

// --- good files --------------------------------------------------------------------------------------

QRgb pixel(const AnimatedCursorData& data, int frame, int x, int y) {
    return data.frames[frame].image.pixel(x, y);  // un-premultiplied
}

TEST(CursorReader, ReadsTheBgraFixtureWithItsRatesAndHotspots) {
    const auto data = platform::parseAnimatedCursor(readFixture("good_bgra.ani"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->frames.size(), 2u);
    EXPECT_EQ(data->sequence, (std::vector<int>{0, 1}));
    EXPECT_EQ(data->ratesJiffies, (std::vector<int>{10, 20}));
    EXPECT_EQ(data->frames[0].image.size(), QSize(32, 32));
    EXPECT_EQ(data->frames[0].hotspot, QPoint(3, 5));
    EXPECT_EQ(data->frames[1].hotspot, QPoint(30, 28));
    EXPECT_EQ(pixel(*data, 0, 16, 16), qRgba(255, 0, 0, 255));
    EXPECT_EQ(pixel(*data, 1, 16, 16), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(pixel(*data, 0, 0, 0)), 0);
    // The fixture's diamond is drawn top-down in the file's bottom-up rows: row 2 is narrower than row 16.
    EXPECT_EQ(qAlpha(pixel(*data, 0, 5, 2)), 0);
    EXPECT_EQ(qAlpha(pixel(*data, 0, 5, 16)), 255);
}

TEST(CursorReader, ReadsPngPaletteAndMonochromeFramesInSequence) {
    const auto data = platform::parseAnimatedCursor(readFixture("good_mixed.ani"));
    ASSERT_TRUE(data);
    ASSERT_EQ(data->frames.size(), 3u);
    EXPECT_EQ(data->sequence, (std::vector<int>{0, 2, 1, 2}));
    EXPECT_EQ(data->ratesJiffies, (std::vector<int>{7, 7, 7, 7}));

    EXPECT_EQ(data->frames[0].image.size(), QSize(24, 24));
    EXPECT_EQ(data->frames[0].hotspot, QPoint(12, 12)) << "an icon frame is pointed with its centre";
    EXPECT_EQ(pixel(*data, 0, 0, 0), qRgba(255, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixel(*data, 0, 20, 0)), 128);

    EXPECT_EQ(data->frames[1].hotspot, QPoint(1, 2));
    EXPECT_EQ(pixel(*data, 1, 0, 0), qRgba(0, 255, 0, 255));
    EXPECT_EQ(pixel(*data, 1, 12, 0), qRgba(0, 0, 255, 255));
    EXPECT_EQ(qAlpha(pixel(*data, 1, 3, 15)), 0) << "the AND mask hides the bottom row";

    EXPECT_EQ(data->frames[2].hotspot, QPoint(15, 15));
    EXPECT_EQ(pixel(*data, 2, 3, 3), qRgba(255, 255, 255, 255));
    EXPECT_EQ(pixel(*data, 2, 4, 3), qRgba(0, 0, 0, 255));
    EXPECT_EQ(qAlpha(pixel(*data, 2, 0, 0)), 0);
}

TEST(CursorReader, WrittenVariantsThatAreStillValid) {
    const struct {
        const char* name;
        std::function<void(Ani&)> change;
        std::vector<int> sequence;
        std::vector<int> rates;
    } cases[] = {
        {"as written", [](Ani&) {}, {0, 1, 0}, {5, 6, 7}},
        {"no rate chunk: the display rate", [](Ani& a) { a.rates.clear(); }, {0, 1, 0}, {4, 4, 4}},
        {"a rate of 0 counts as 1",
         [](Ani& a) {
             a.rates = {0, 6, 7};
         },
         {0, 1, 0},
         {1, 6, 7}},
        {"no sequence flag: frames in order",
         [](Ani& a) {
             a.flags = 1;
             a.sequence.clear();
             a.rates = {5, 6};
         },
         {0, 1},
         {5, 6}},
        {"more icons than frames", [](Ani& a) { a.icons.push_back(makeIcon({})); }, {0, 1, 0}, {5, 6, 7}},
        {"1-bit, 4-bit and 24-bit frames",
         [](Ani& a) {
             a.frames = 3;
             a.sequence = {2, 1, 0};
             a.icons = {makeIcon({.image = makeDib({.bits = 1})}), makeIcon({.image = makeDib({.bits = 4})}),
                        makeIcon({.image = makeDib({.bits = 24})})};
         },
         {2, 1, 0},
         {5, 6, 7}},
        {"a 32-bit frame without its mask",
         [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.mask = false})}); },
         {0, 1, 0},
         {5, 6, 7}},
        {"256 pixels wide",
         [](Ani& a) { a.icons[0] = makeIcon({.image = makeDib({.width = 256, .bits = 1})}); },
         {0, 1, 0},
         {5, 6, 7}},
    };
    for (const auto& c : cases) {
        Ani ani;
        c.change(ani);
        const auto data = platform::parseAnimatedCursor(makeAni(ani));
        ASSERT_TRUE(data) << c.name;
        EXPECT_EQ(data->sequence, c.sequence) << c.name;
        EXPECT_EQ(data->ratesJiffies, c.rates) << c.name;
    }
}

// --- broken files ------------------------------------------------------------------------------------

TEST(CursorReader, RefusesEveryBrokenVariant) {
    const struct {
        const char* name;
        std::function<void(Ani&)> change;
    } cases[] = {
        {"not an ACON form", [](Ani& a) { a.form = "AVI "; }},
        {"RIFF size past the end", [](Ani& a) { a.riffSizeShift = 2; }},
        {"RIFF size smaller than its form",
         [](Ani& a) { a.riffSizeShift = 2 - (static_cast<std::int64_t>(makeAni(a).size()) - 8); }},
        {"no anih", [](Ani& a) { a.header = false; }},
        {"anih chunk too short", [](Ani& a) { a.chunkSize = 32; }},
        {"anih size field wrong", [](Ani& a) { a.headerSize = 40; }},
        {"no frames", [](Ani& a) { a.frames = 0; }},
        {"1025 frames", [](Ani& a) { a.frames = 1025; }},
        {"no steps", [](Ani& a) { a.steps = 0; }},
        {"4097 steps", [](Ani& a) { a.steps = 4097; }},
        {"frames as bare bitmaps", [](Ani& a) { a.flags = 2; }},
        {"fewer icons than frames", [](Ani& a) { a.icons.pop_back(); }},
        {"sequence flag without a sequence", [](Ani& a) { a.sequence.clear(); }},
        {"sequence index out of range",
         [](Ani& a) {
             a.sequence = {0, 2, 0};
         }},
        {"sequence shorter than the steps",
         [](Ani& a) {
             a.sequence = {0, 1};
         }},
        {"rates shorter than the steps",
         [](Ani& a) {
             a.rates = {5, 6};
         }},
        {"icon type 3", [](Ani& a) { a.icons[1] = makeIcon({.type = 3}); }},
        {"image offset past the end", [](Ani& a) { a.icons[1] = makeIcon({.offsetShift = 400}); }},
        {"image size past the end", [](Ani& a) { a.icons[1] = makeIcon({.sizeShift = 1}); }},
        {"width 0", [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.width = 0})}); }},
        {"negative width", [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.width = -4})}); }},
        {"width 257", [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.width = 257, .bits = 1})}); }},
        {"height 0", [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.height = 0})}); }},
        {"16-bit pixels", [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.bits = 16})}); }},
        {"run-length compressed",
         [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.bits = 8, .compression = 1})}); }},
        {"palette larger than 4 bits allow",
         [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.bits = 4, .coloursUsed = 17})}); }},
        {"palette index beyond the colours used",
         [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.bits = 8, .coloursUsed = 2})}); }},
        {"8-bit frame without its mask",
         [](Ani& a) { a.icons[1] = makeIcon({.image = makeDib({.bits = 8, .mask = false})}); }},
        {"pixels cut short",
         [](Ani& a) {
             ByteVector dib = makeDib({.mask = false});
             dib.pop_back();
             a.icons[1] = makeIcon({.image = dib});
         }},
        {"png frame claiming 300 pixels",
         [](Ani& a) { a.icons[1] = makeIcon({.image = pngHeaderClaiming(300, 4)}); }},
        {"png frame with no image data",
         [](Ani& a) { a.icons[1] = makeIcon({.image = pngHeaderClaiming(4, 4)}); }},
        {"empty icon chunk", [](Ani& a) { a.icons[1].clear(); }},
    };
    for (const auto& c : cases) {
        Ani ani;
        c.change(ani);
        EXPECT_FALSE(platform::parseAnimatedCursor(makeAni(ani))) << c.name;
    }
}

TEST(CursorReader, RefusesBrokenFixturesAndEveryTruncation) {
    for (const char* name : {"truncated.ani", "not_acon.ani"}) {
        EXPECT_FALSE(platform::parseAnimatedCursor(readFixture(name))) << name;
    }
    EXPECT_FALSE(platform::parseAnimatedCursor({}));
    for (const char* name : {"good_mixed.ani", "good_bgra.ani"}) {
        const ByteVector whole = readFixture(name);
        ASSERT_FALSE(whole.empty()) << name;
        for (std::size_t length = 0; length < whole.size(); ++length) {
            ASSERT_FALSE(platform::parseAnimatedCursor(platform::Bytes(whole.data(), length)))
                << name << " cut to " << length << " bytes";
        }
    }
}

// Random damage to a good file: whatever is accepted must be self-consistent enough to be shown.
TEST(CursorReader, DamagedFilesNeverGiveUnusableCursors) {
    const ByteVector original = readFixture("good_mixed.ani");
    ASSERT_FALSE(original.empty());
    std::mt19937 random(20240601);
    int accepted = 0;
    for (int round = 0; round < 3000; ++round) {
        ByteVector damaged = original;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
        const auto data = platform::parseAnimatedCursor(damaged);
        if (!data) continue;
        ++accepted;
        ASSERT_FALSE(data->frames.empty());
        ASSERT_EQ(data->sequence.size(), data->ratesJiffies.size());
        for (std::size_t step = 0; step < data->sequence.size(); ++step) {
            ASSERT_GE(data->sequence[step], 0);
            ASSERT_LT(static_cast<std::size_t>(data->sequence[step]), data->frames.size());
            ASSERT_GE(data->ratesJiffies[step], 1);
        }
        for (const auto& frame : data->frames) {
            ASSERT_GE(frame.image.width(), 1);
            ASSERT_LE(frame.image.width(), 256);
            ASSERT_GE(frame.image.height(), 1);
            ASSERT_LE(frame.image.height(), 256);
            ASSERT_TRUE(QRect(QPoint(0, 0), frame.image.size()).contains(frame.hotspot));
        }
    }
    // Damage to pixel bytes leaves a valid file: some of the rounds must have come through.
    EXPECT_GT(accepted, 0);
}

}  // namespace
