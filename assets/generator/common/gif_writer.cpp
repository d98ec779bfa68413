// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/gif_writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace gen {

namespace {

constexpr int kOpaqueColours = 255;
constexpr uint8_t kTransparentIndex = 255;

struct Entry {
    uint32_t rgb;
    uint32_t count;
    int channel(int c) const { return (rgb >> (16 - 8 * c)) & 0xff; }
};

struct Box {
    size_t begin, end;  // range in the entry list
    uint64_t population;
    int widestChannel;
    int width;
};

Box measure(std::vector<Entry>& entries, size_t begin, size_t end) {
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    uint64_t population = 0;
    for (size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], entries[i].channel(c));
            hi[c] = std::max(hi[c], entries[i].channel(c));
        }
        population += entries[i].count;
    }
    // Green weighs most in what the eye sees; widen it a little so it is split first.
    int widths[3] = {(hi[0] - lo[0]) * 3, (hi[1] - lo[1]) * 4, (hi[2] - lo[2]) * 2};
    int widest = int(std::max_element(widths, widths + 3) - widths);
    return {begin, end, population, widest, widths[widest]};
}

// Median cut over the picture's distinct colours, splitting the box whose widest channel times
// the square root of its population is largest, so large smooth areas (the sky) get many shades.
std::vector<uint32_t> medianCut(const std::unordered_map<uint32_t, uint32_t>& histogram) {
    std::vector<Entry> entries;
    entries.reserve(histogram.size());
    for (auto [rgb, count] : histogram) entries.push_back({rgb, count});
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

    std::vector<Box> boxes;
    if (!entries.empty()) boxes.push_back(measure(entries, 0, entries.size()));
    while (int(boxes.size()) < kOpaqueColours) {
        int best = -1;
        double bestScore = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].end - boxes[i].begin < 2 || boxes[i].width == 0) continue;
            double score = boxes[i].width * std::sqrt(double(boxes[i].population));
            if (score > bestScore) bestScore = score, best = int(i);
        }
        if (best < 0) break;
        Box box = boxes[best];
        int c = box.widestChannel;
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [c](const Entry& a, const Entry& b) { return a.channel(c) < b.channel(c); });
        uint64_t half = box.population / 2, running = 0;
        size_t cut = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += entries[i].count;
            cut = i + 1;
            if (running >= half) break;
        }
        boxes[best] = measure(entries, box.begin, cut);
        boxes.push_back(measure(entries, cut, box.end));
    }

    std::vector<uint32_t> palette;
    for (const Box& box : boxes) {
        uint64_t sum[3] = {0, 0, 0}, n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c) sum[c] += uint64_t(entries[i].channel(c)) * entries[i].count;
            n += entries[i].count;
        }
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | uint32_t((sum[c] + n / 2) / std::max<uint64_t>(n, 1));
        palette.push_back(rgb);
    }
    return palette;
}

class NearestColour {
public:
    explicit NearestColour(const std::vector<uint32_t>& palette) : m_palette(palette), m_cache(1 << 18, -1) {}

    uint8_t operator()(int r, int g, int b) {
        int key = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
        if (m_cache[key] >= 0) return uint8_t(m_cache[key]);
        int best = 0;
        long bestDistance = -1;
        for (size_t i = 0; i < m_palette.size(); ++i) {
            long dr = r - long((m_palette[i] >> 16) & 0xff), dg = g - long((m_palette[i] >> 8) & 0xff),
                 db = b - long(m_palette[i] & 0xff);
            long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            if (bestDistance < 0 || d < bestDistance) bestDistance = d, best = int(i);
        }
        m_cache[key] = best;
        return uint8_t(best);
    }

private:
    const std::vector<uint32_t>& m_palette;
    std::vector<int> m_cache;
};

// Variable-width LZW as GIF wants it: codes packed least significant bit first, a clear code
// whenever the table is full.
QByteArray lzw(const std::vector<uint8_t>& indices, int minCodeSize) {
    const int clearCode = 1 << minCodeSize, endCode = clearCode + 1;
    QByteArray out;
    uint32_t bitBuffer = 0;
    int bitCount = 0, codeSize = minCodeSize + 1, nextCode = endCode + 1;
    auto putCode = [&](int code) {
        bitBuffer |= uint32_t(code) << bitCount;
        bitCount += codeSize;
        while (bitCount >= 8) {
            out.append(char(bitBuffer & 0xff));
            bitBuffer >>= 8;
            bitCount -= 8;
        }
    };
    // The dictionary maps (prefix code, next byte) to a code.
    std::unordered_map<uint32_t, int> dictionary;
    dictionary.reserve(8192);
    putCode(clearCode);
    if (indices.empty()) {
        putCode(endCode);
    } else {
        int prefix = indices[0];
        for (size_t i = 1; i < indices.size(); ++i) {
            uint32_t key = (uint32_t(prefix) << 8) | indices[i];
            auto it = dictionary.find(key);
            if (it != dictionary.end()) {
                prefix = it->second;
                continue;
            }
            putCode(prefix);
            if (nextCode < 4096) {
                dictionary.emplace(key, nextCode++);
                // The decoder widens its codes one step later than the encoder adds the entry.
                if (nextCode > (1 << codeSize) && codeSize < 12) ++codeSize;
            } else {
                putCode(clearCode);
                dictionary.clear();
                codeSize = minCodeSize + 1;
                nextCode = endCode + 1;
            }
            prefix = indices[i];
        }
        putCode(prefix);
        putCode(endCode);
    }
    if (bitCount > 0) out.append(char(bitBuffer & 0xff));
    return out;
}

void put16(QByteArray& out, int v) {
    out.append(char(v & 0xff));
    out.append(char((v >> 8) & 0xff));
}

}  // namespace

QByteArray encodeGif(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();

    std::unordered_map<uint32_t, uint32_t> histogram;
    for (int y = 0; y < h; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) >= 128) ++histogram[row[x] & 0xffffff];
    }
    std::vector<uint32_t> palette = medianCut(histogram);
    if (palette.empty()) palette.push_back(0xffffff);

    // Floyd-Steinberg error diffusion, serpentine, over the opaque pixels.
    std::vector<uint8_t> indices(size_t(w) * h);
    NearestColour nearest(palette);
    std::vector<std::array<float, 3>> errorRow(w + 2), errorNext(w + 2);
    for (int y = 0; y < h; ++y) {
        std::fill(errorNext.begin(), errorNext.end(), std::array<float, 3>{0, 0, 0});
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        const bool leftToRight = (y % 2) == 0;
        for (int k = 0; k < w; ++k) {
            int x = leftToRight ? k : w - 1 - k;
            if (qAlpha(row[x]) < 128) {
                indices[size_t(y) * w + x] = kTransparentIndex;
                continue;
            }
            float want[3] = {qRed(row[x]) + errorRow[x + 1][0], qGreen(row[x]) + errorRow[x + 1][1],
                             qBlue(row[x]) + errorRow[x + 1][2]};
            int c[3];
            for (int i = 0; i < 3; ++i) c[i] = std::clamp(int(want[i] + 0.5f), 0, 255);
            uint8_t index = nearest(c[0], c[1], c[2]);
            indices[size_t(y) * w + x] = index;
            uint32_t got = palette[index];
            float err[3] = {want[0] - float((got >> 16) & 0xff), want[1] - float((got >> 8) & 0xff),
                            want[2] - float(got & 0xff)};
            const int ahead = leftToRight ? 1 : -1;
            for (int i = 0; i < 3; ++i) {
                // A damped error keeps flat areas calm while still breaking up gradient bands.
                float e = std::clamp(err[i], -48.0f, 48.0f) * 0.65f;
                errorRow[x + 1 + ahead][i] += e * 7 / 16;
                errorNext[x + 1 - ahead][i] += e * 3 / 16;
                errorNext[x + 1][i] += e * 5 / 16;
                errorNext[x + 1 + ahead][i] += e * 1 / 16;
            }
        }
        std::swap(errorRow, errorNext);
    }

    QByteArray out("GIF89a");
    put16(out, w);
    put16(out, h);
    out.append(char(0xF7));  // global table present, 8-bit colour resolution, 2^(7+1) entries
    out.append(char(0));     // background colour index
    out.append(char(0));     // no aspect ratio
    for (int i = 0; i < 256; ++i) {
        uint32_t rgb = i < int(palette.size()) ? palette[i] : 0;
        out.append(char((rgb >> 16) & 0xff));
        out.append(char((rgb >> 8) & 0xff));
        out.append(char(rgb & 0xff));
    }
    // Graphic Control Extension: no disposal, no delay, transparent colour index 255.
    out.append("\x21\xF9\x04\x01", 4);
    put16(out, 0);
    out.append(char(kTransparentIndex));
    out.append(char(0));
    // Image descriptor: the whole screen, no local table, not interlaced.
    out.append(char(0x2C));
    put16(out, 0);
    put16(out, 0);
    put16(out, w);
    put16(out, h);
    out.append(char(0));
    const int minCodeSize = 8;
    out.append(char(minCodeSize));
    QByteArray data = lzw(indices, minCodeSize);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        qsizetype n = std::min<qsizetype>(255, data.size() - at);
        out.append(char(n));
        out.append(data.constData() + at, n);
    }
    out.append(char(0));
    out.append(char(0x3B));
    return out;
}

}  // namespace gen
