// SPDX-License-Identifier: GPL-3.0-or-later
#include "sliding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <unordered_map>

namespace zlkfs::sliding {

Tiles solved() {
    Tiles t{};
    for (int i = 0; i < kSide * kSide - 1; ++i) t[static_cast<size_t>(i)] = i + 1;
    t.back() = 0;
    return t;
}

bool isSolved(const Tiles& tiles) { return tiles == solved(); }

int gapOf(const Tiles& tiles) {
    return static_cast<int>(std::find(tiles.begin(), tiles.end(), 0) - tiles.begin());
}

bool solvable(const Tiles& tiles) {
    // On an odd-width board a slide never changes the parity of the inversions among the tiles.
    int inversions = 0;
    for (size_t i = 0; i < tiles.size(); ++i)
        for (size_t j = i + 1; j < tiles.size(); ++j)
            if (tiles[i] && tiles[j] && tiles[i] > tiles[j]) ++inversions;
    return inversions % 2 == 0;
}

namespace {

bool neighbours(int a, int b) {
    return std::abs(a / kSide - b / kSide) + std::abs(a % kSide - b % kSide) == 1;
}

std::vector<int> around(int position) {
    std::vector<int> out;
    for (int p = 0; p < kSide * kSide; ++p)
        if (neighbours(p, position)) out.push_back(p);
    return out;
}

std::uint64_t pack(const Tiles& t) {
    std::uint64_t key = 0;
    for (int v : t) key = key << 4 | static_cast<std::uint64_t>(v);
    return key;
}

Tiles unpack(std::uint64_t key) {
    Tiles t{};
    for (int i = kSide * kSide - 1; i >= 0; --i) {
        t[static_cast<size_t>(i)] = static_cast<int>(key & 15);
        key >>= 4;
    }
    return t;
}

int manhattan(const Tiles& t) {
    int sum = 0;
    for (int p = 0; p < kSide * kSide; ++p) {
        const int v = t[static_cast<size_t>(p)];
        if (v == 0) continue;
        sum += std::abs(p / kSide - (v - 1) / kSide) + std::abs(p % kSide - (v - 1) % kSide);
    }
    return sum;
}

}  // namespace

bool slide(Tiles& tiles, int position) {
    if (position < 0 || position >= kSide * kSide) return false;
    const int gap = gapOf(tiles);
    if (!neighbours(position, gap)) return false;
    std::swap(tiles[static_cast<size_t>(position)], tiles[static_cast<size_t>(gap)]);
    return true;
}

Tiles shuffled(int steps, std::mt19937& rng) {
    Tiles t = solved();
    do {
        int previousGap = -1;
        for (int i = 0; i < std::max(1, steps); ++i) {
            const int gap = gapOf(t);
            std::vector<int> options = around(gap);
            options.erase(std::remove(options.begin(), options.end(), previousGap), options.end());
            const int pick = options[std::uniform_int_distribution<size_t>(0, options.size() - 1)(rng)];
            slide(t, pick);
            previousGap = gap;
        }
    } while (isSolved(t));
    return t;
}

std::vector<int> solve(const Tiles& start) {
    if (isSolved(start) || !solvable(start)) return {};
    struct Node {
        int f, g;
        std::uint64_t key;
        bool operator>(const Node& o) const { return f > o.f; }
    };
    std::priority_queue<Node, std::vector<Node>, std::greater<>> open;
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, int>> cameFrom;  // key -> (parent, tapped)
    std::unordered_map<std::uint64_t, int> cost;
    const std::uint64_t startKey = pack(start), goal = pack(solved());
    open.push({manhattan(start), 0, startKey});
    cost[startKey] = 0;
    while (!open.empty()) {
        const Node node = open.top();
        open.pop();
        if (node.key == goal) break;
        if (node.g > cost[node.key]) continue;
        const Tiles t = unpack(node.key);
        const int gap = gapOf(t);
        for (int p : around(gap)) {
            Tiles next = t;
            slide(next, p);
            const std::uint64_t key = pack(next);
            auto it = cost.find(key);
            if (it != cost.end() && it->second <= node.g + 1) continue;
            cost[key] = node.g + 1;
            cameFrom[key] = {node.key, p};
            open.push({node.g + 1 + manhattan(next), node.g + 1, key});
        }
    }
    std::vector<int> taps;
    for (std::uint64_t key = goal; key != startKey;) {
        const auto& [parent, tapped] = cameFrom.at(key);
        taps.push_back(tapped);
        key = parent;
    }
    std::reverse(taps.begin(), taps.end());
    return taps;
}

}  // namespace zlkfs::sliding
