// SPDX-License-Identifier: GPL-3.0-or-later
#include "spotdiff.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zlkfs::spotdiff {

namespace {

QRectF boxOf(const Item& item) {
    return QRectF(item.centre.x() - item.size / 2, item.centre.y() - item.size / 2, item.size, item.size);
}

// A little larger than the picture, yet never reaching a neighbour (they stand 1.1 sizes apart).
QRectF touchArea(const Item& item) {
    const double pad = item.size * 0.04;
    return boxOf(item).adjusted(-pad, -pad, pad, pad);
}

bool sameItem(const Item& a, const Item& b) {
    return a.picture == b.picture && a.centre == b.centre && a.size == b.size && a.turn == b.turn;
}

}  // namespace

Scene makeScene(const QStringList& pictures, int level, QSizeF size, std::mt19937& rng) {
    Scene scene;
    scene.size = size;
    scene.backdrop = std::uniform_int_distribution<int>(0, 2)(rng);
    level = std::clamp(level, 1, 5);
    // Level 1: a few big pictures; each level smaller pictures on a finer grid.
    const double itemSize = 104 - (level - 1) * 14;
    const int cols = std::max(3, static_cast<int>(size.width() / (itemSize * 1.35)));
    const int rows = std::max(3, static_cast<int>(size.height() / (itemSize * 1.35)));
    const double cellW = size.width() / cols, cellH = size.height() / rows;
    const double slack = std::max(0.0, std::min(cellW, cellH) - itemSize * 1.1) / 2;
    std::uniform_real_distribution<double> jitter(-slack, slack);

    QStringList pool = pictures;
    std::shuffle(pool.begin(), pool.end(), rng);
    // Two pictures are kept out of the scene, so a swapped picture is one seen nowhere else.
    const QStringList reserve{pool.takeLast(), pool.takeLast()};
    std::vector<int> places(static_cast<size_t>(cols * rows));
    for (int i = 0; i < cols * rows; ++i) places[static_cast<size_t>(i)] = i;
    std::shuffle(places.begin(), places.end(), rng);
    // About three quarters of the places hold a picture; the rest stay open (one may get an addition).
    const int used = std::max(kDifferences + 2, cols * rows * 3 / 4);
    std::vector<Item> items;
    for (int k = 0; k < static_cast<int>(places.size()); ++k) {
        const int slot = places[static_cast<size_t>(k)];
        const QPointF centre((slot % cols + 0.5) * cellW + jitter(rng),
                             (slot / cols + 0.5) * cellH + jitter(rng));
        items.push_back({slot, pool[k % pool.size()], centre, itemSize, 0});
    }
    std::vector<Item> present(items.begin(), items.begin() + used);
    const std::vector<Item> spare(items.begin() + used, items.end());
    std::sort(present.begin(), present.end(), [](const Item& a, const Item& b) { return a.slot < b.slot; });
    scene.left = present;
    scene.right = present;

    // Five changes on five different places; kinds mixed so the eye must look for more than one thing.
    std::vector<Change> kinds{Change::Missing, Change::Swapped, Change::Resized, Change::Turned,
                              spare.empty() ? Change::Swapped : Change::Added};
    std::shuffle(kinds.begin(), kinds.end(), rng);
    std::vector<size_t> order(present.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::shuffle(order.begin(), order.end(), rng);
    size_t next = 0;
    int swaps = 0;
    const double shrink = 0.55 + (level - 1) * 0.06;  // later levels: a smaller change of size
    for (Change change : kinds) {
        if (change == Change::Added) {
            Item extra = spare.front();
            extra.picture = pool[(used + 1) % pool.size()];
            scene.right.push_back(extra);
            scene.differences.push_back({extra.slot, change, touchArea(extra)});
            continue;
        }
        const size_t index = order[next++];
        Item& mine = scene.right[index];
        const Item& theirs = scene.left[index];
        switch (change) {
            case Change::Missing:
                mine.size = 0;  // removed below
                break;
            case Change::Swapped:
                mine.picture = reserve[swaps++ % 2];
                break;
            case Change::Resized:
                mine.size = theirs.size * shrink;
                break;
            case Change::Turned:
                mine.turn = 2;  // upside down
                break;
            case Change::Added:
                break;
        }
        scene.differences.push_back({theirs.slot, change, touchArea(theirs)});
    }
    scene.right.erase(
        std::remove_if(scene.right.begin(), scene.right.end(), [](const Item& it) { return it.size == 0; }),
        scene.right.end());
    return scene;
}

std::vector<int> differingSlots(const Scene& scene) {
    std::map<int, const Item*> left, right;
    for (const Item& it : scene.left) left[it.slot] = &it;
    for (const Item& it : scene.right) right[it.slot] = &it;
    std::vector<int> out;
    for (const auto& [slot, item] : left) {
        auto it = right.find(slot);
        if (it == right.end() || !sameItem(*item, *it->second)) out.push_back(slot);
    }
    for (const auto& [slot, item] : right)
        if (!left.count(slot)) out.push_back(slot);
    std::sort(out.begin(), out.end());
    return out;
}

int differenceAt(const Scene& scene, QPointF point) {
    for (size_t i = 0; i < scene.differences.size(); ++i)
        if (scene.differences[i].area.contains(point)) return static_cast<int>(i);
    return -1;
}

int hintFor(const Scene& scene, const std::vector<bool>& found, QPointF lastTouch) {
    int best = -1;
    double bestDistance = 0;
    for (size_t i = 0; i < scene.differences.size(); ++i) {
        if (i < found.size() && found[i]) continue;
        const QPointF d = scene.differences[i].area.center() - lastTouch;
        const double distance = std::hypot(d.x(), d.y());
        if (best < 0 || distance < bestDistance) {
            best = static_cast<int>(i);
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace zlkfs::spotdiff
