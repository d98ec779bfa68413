// SPDX-License-Identifier: GPL-3.0-or-later
#include "floodfill.h"

#include <vector>

namespace zlkfs::fill {

QImage lineMask(const QImage& art) {
    const QImage src = art.convertToFormat(QImage::Format_ARGB32);
    QImage mask(src.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < src.height(); ++y) {
        const QRgb* in = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        uchar* out = mask.scanLine(y);
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = in[x];
            // Ink is what covers the paper enough to read as a line: opaque and dark.
            const int darkness = 255 - qGray(p);
            out[x] = (qAlpha(p) * darkness / 255 > 100) ? 255 : 0;
        }
    }
    return mask;
}

namespace {

// Grows the set pixels of `mask` by `radius` (a square).
QImage dilate(const QImage& mask, int radius) {
    const int w = mask.width(), h = mask.height();
    QImage horizontal(mask.size(), QImage::Format_Grayscale8);
    horizontal.fill(0);
    for (int y = 0; y < h; ++y) {
        const uchar* in = mask.constScanLine(y);
        uchar* out = horizontal.scanLine(y);
        for (int x = 0; x < w; ++x)
            if (in[x])
                for (int dx = -radius; dx <= radius; ++dx)
                    if (x + dx >= 0 && x + dx < w) out[x + dx] = 255;
    }
    QImage result(mask.size(), QImage::Format_Grayscale8);
    result.fill(0);
    for (int y = 0; y < h; ++y) {
        const uchar* in = horizontal.constScanLine(y);
        for (int x = 0; x < w; ++x)
            if (in[x])
                for (int dy = -radius; dy <= radius; ++dy)
                    if (y + dy >= 0 && y + dy < h) result.scanLine(y + dy)[x] = 255;
    }
    return result;
}

}  // namespace

QImage region(const QImage& lines, QPoint seed, int gap) {
    const int w = lines.width(), h = lines.height();
    if (seed.x() < 0 || seed.y() < 0 || seed.x() >= w || seed.y() >= h) return {};
    if (lines.constScanLine(seed.y())[seed.x()]) return {};
    // Thickening the lines by `gap` closes every opening narrower than 2*gap+1.
    const QImage barrier = gap > 0 ? dilate(lines, gap) : lines;
    // A touch right beside a line lands in the thickened rim: start from the nearest open pixel.
    QPoint start(-1, -1);
    for (int r = 0; r <= gap + 1 && start.x() < 0; ++r)
        for (int dy = -r; dy <= r && start.x() < 0; ++dy)
            for (int dx = -r; dx <= r; ++dx) {
                const QPoint p = seed + QPoint(dx, dy);
                if (p.x() >= 0 && p.y() >= 0 && p.x() < w && p.y() < h &&
                    !barrier.constScanLine(p.y())[p.x()]) {
                    start = p;
                    break;
                }
            }
    if (start.x() < 0) return {};  // a sliver too thin for this gap
    QImage filled(lines.size(), QImage::Format_Grayscale8);
    filled.fill(0);
    // Scanline fill: each run is filled once, then the rows above and below are searched for runs.
    std::vector<QPoint> stack{start};
    auto open = [&](int x, int y) { return !barrier.constScanLine(y)[x] && !filled.constScanLine(y)[x]; };
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        int y = p.y();
        if (!open(p.x(), y)) continue;
        int left = p.x(), right = p.x();
        while (left > 0 && open(left - 1, y)) --left;
        while (right < w - 1 && open(right + 1, y)) ++right;
        uchar* row = filled.scanLine(y);
        for (int x = left; x <= right; ++x) row[x] = 255;
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= h) continue;
            bool inRun = false;
            for (int x = left; x <= right; ++x) {
                if (open(x, ny)) {
                    if (!inRun) stack.emplace_back(x, ny);
                    inRun = true;
                } else {
                    inRun = false;
                }
            }
        }
    }
    if (gap <= 0) return filled;
    // The thickened rim goes back to the regions on either side of it: each rim pixel (not a line
    // itself) to the region whose open part is nearest to it through pixels that are not lines, all
    // regions growing at once. So the paint follows the drawn line into every corner, and in a closed
    // opening it stops halfway, where the other side's paint starts. Growing this region alone by the
    // rim's width, square by square, left narrow corners white and cut straight edges across the
    // openings, reaching into the next region.
    enum : uchar { Unset = 0, Ours = 1, Theirs = 2 };
    std::vector<uchar> owner(size_t(w) * size_t(h), Unset);
    std::vector<int> queue;
    queue.reserve(size_t(w) * size_t(h) / 4);
    for (int y = 0; y < h; ++y) {
        const uchar* bar = barrier.constScanLine(y);
        const uchar* fil = filled.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            if (bar[x]) continue;
            owner[size_t(y) * w + x] = fil[x] ? Ours : Theirs;
            // Only the open pixels next to the rim can start growing into it.
            const bool edge = (x > 0 && bar[x - 1]) || (x + 1 < w && bar[x + 1]) ||
                              (y > 0 && barrier.constScanLine(y - 1)[x]) ||
                              (y + 1 < h && barrier.constScanLine(y + 1)[x]);
            if (edge) queue.push_back(y * w + x);
        }
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const int at = queue[head];
        const int x = at % w, y = at / w;
        const uchar who = owner[size_t(at)];
        const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
        for (const auto& n : next) {
            if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
            const int i = n[1] * w + n[0];
            if (owner[size_t(i)] != Unset || lines.constScanLine(n[1])[n[0]]) continue;
            owner[size_t(i)] = who;
            queue.push_back(i);
        }
    }
    QImage result(lines.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < h; ++y) {
        uchar* out = result.scanLine(y);
        for (int x = 0; x < w; ++x) out[x] = owner[size_t(y) * w + x] == Ours ? 255 : 0;
    }
    return result;
}

void paint(QImage& target, const QImage& region, const QColor& colour) {
    if (region.isNull() || region.size() != target.size()) return;
    const QRgb c = colour.rgba();
    for (int y = 0; y < target.height(); ++y) {
        const uchar* in = region.constScanLine(y);
        QRgb* out = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = 0; x < target.width(); ++x)
            if (in[x]) out[x] = c;
    }
}

}  // namespace zlkfs::fill
