// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Spot the difference (找出不同): two scenes made of the same pictures, where exactly five things
// differ. Scenes are generated, so every game is new; higher levels use smaller pictures and subtler
// changes.
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <random>
#include <vector>

namespace zlkfs::spotdiff {

struct Item {
    int slot;         // the place in the scene; the same slot on both sides is the same thing
    QString picture;  // a picture name
    QPointF centre;
    double size;   // side of the picture's square
    int turn = 0;  // quarter turns clockwise
};

enum class Change { Missing, Added, Swapped, Resized, Turned };

struct Difference {
    int slot;
    Change change;
    QRectF area;  // where to touch (the same on both sides)
};

struct Scene {
    QSizeF size;
    int backdrop = 0;  // which drawn background (sky and meadow, sea, room …)
    std::vector<Item> left, right;
    std::vector<Difference> differences;
};

inline constexpr int kDifferences = 5;

// A scene of `size` from `pictures` (at least 12 names). Level 1 has big pictures, later ones smaller.
Scene makeScene(const QStringList& pictures, int level, QSizeF size, std::mt19937& rng);

// The slots whose items differ between the two sides, found by comparing them (not from the
// generator's own list).
std::vector<int> differingSlots(const Scene& scene);

// The difference under `point` (scene coordinates, either side), or -1.
int differenceAt(const Scene& scene, QPointF point);

// Touches that find nothing, in a row, after which the game shows where to look.
inline constexpr int kMissesBeforeHint = 3;
// Where to look: the difference not yet found nearest the last touch (so the hint follows the
// child's eyes), or -1 when all are found.
int hintFor(const Scene& scene, const std::vector<bool>& found, QPointF lastTouch);

}  // namespace zlkfs::spotdiff
