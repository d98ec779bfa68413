// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/icon_files.h"

#include <QtEndian>

namespace gen {

namespace {

void put16(QByteArray& out, uint16_t v) {
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

void put32(QByteArray& out, uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

QByteArray dib(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int w = image.width(), h = image.height();
    const int maskStride = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, uint32_t(w));
    put32(out, uint32_t(h * 2));  // colour image plus mask, as icon files expect
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);  // no compression
    put32(out, uint32_t(w * h * 4 + maskStride * h));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(row[x])));
            out.append(char(qGreen(row[x])));
            out.append(char(qRed(row[x])));
            out.append(char(qAlpha(row[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        QByteArray mask(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(row[x]) == 0) mask[x / 8] = char(mask[x / 8] | (0x80 >> (x % 8)));
        out.append(mask);
    }
    return out;
}

// The shared layout of icon and cursor files; for cursors the planes and bit-count fields of a
// directory entry hold the hot spot instead.
QByteArray directory(int type, const std::vector<QImage>& images, const std::vector<QPoint>& hotSpots) {
    std::vector<QByteArray> bodies;
    for (const QImage& image : images) bodies.push_back(dib(image));
    QByteArray out;
    put16(out, 0);
    put16(out, uint16_t(type));
    put16(out, uint16_t(images.size()));
    uint32_t offset = 6 + 16 * uint32_t(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        out.append(char(images[i].width() >= 256 ? 0 : images[i].width()));
        out.append(char(images[i].height() >= 256 ? 0 : images[i].height()));
        out.append(char(0));  // no palette
        out.append(char(0));
        if (type == 2) {
            put16(out, uint16_t(hotSpots[i].x()));
            put16(out, uint16_t(hotSpots[i].y()));
        } else {
            put16(out, 1);
            put16(out, 32);
        }
        put32(out, uint32_t(bodies[i].size()));
        put32(out, offset);
        offset += uint32_t(bodies[i].size());
    }
    for (const QByteArray& body : bodies) out.append(body);
    return out;
}

void chunk(QByteArray& out, const char* id, const QByteArray& body) {
    out.append(id, 4);
    put32(out, uint32_t(body.size()));
    out.append(body);
    if (body.size() % 2) out.append(char(0));
}

}  // namespace

QByteArray encodeIco(const std::vector<QImage>& images) { return directory(1, images, {}); }

QByteArray encodeCur(const QImage& image, QPoint hotSpot) { return directory(2, {image}, {hotSpot}); }

QByteArray encodeAni(const std::vector<QImage>& frames, QPoint hotSpot, int jiffies) {
    const uint32_t n = uint32_t(frames.size());
    QByteArray header;
    put32(header, 36);  // cbSize
    put32(header, n);   // frames
    put32(header, n);   // steps
    put32(header, 0);   // cx, cy, bit count and planes: unused when frames are icons
    put32(header, 0);
    put32(header, 0);
    put32(header, 0);
    put32(header, uint32_t(jiffies));
    put32(header, 3);  // frames are icon files, and a sequence is present

    QByteArray rate, seq;
    for (uint32_t i = 0; i < n; ++i) {
        put32(rate, uint32_t(jiffies));
        put32(seq, i);
    }
    QByteArray list("fram");
    for (const QImage& frame : frames) chunk(list, "icon", encodeCur(frame, hotSpot));

    QByteArray body("ACON");
    chunk(body, "anih", header);
    chunk(body, "rate", rate);
    chunk(body, "seq ", seq);
    chunk(body, "LIST", list);
    QByteArray out;
    chunk(out, "RIFF", body);
    return out;
}

}  // namespace gen
