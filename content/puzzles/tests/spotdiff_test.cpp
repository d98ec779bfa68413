// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <set>

#include "spotdiff.h"

using namespace zlkfs::spotdiff;

namespace {

QStringList names() {
    QStringList out;
    for (int i = 0; i < 24; ++i) out << QStringLiteral("picture-%1").arg(i);
    return out;
}

QRectF box(const Item& it) {
    return QRectF(it.centre - QPointF(it.size / 2, it.size / 2), QSizeF(it.size, it.size));
}

}  // namespace

TEST(SpotDifference, ExactlyFiveDifferencesAtEveryLevel) {
    const QSizeF size(420, 470);
    for (int level = 1; level <= 5; ++level) {
        std::set<double> sizes;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "level " << level << " seed " << seed);
            std::mt19937 rng(seed);
            const Scene s = makeScene(names(), level, size, rng);
            // Compared item by item, five places differ, and they are the ones the game will circle.
            const std::vector<int> differing = differingSlots(s);
            ASSERT_EQ(differing.size(), 5u);
            std::set<int> listed;
            for (const Difference& d : s.differences) listed.insert(d.slot);
            EXPECT_EQ(std::set<int>(differing.begin(), differing.end()), listed);
            // Each difference can be touched on its own, inside the picture.
            for (size_t i = 0; i < s.differences.size(); ++i) {
                const QRectF a = s.differences[i].area;
                EXPECT_TRUE(QRectF(QPointF(0, 0), size).adjusted(-10, -10, 10, 10).contains(a));
                EXPECT_EQ(differenceAt(s, a.center()), static_cast<int>(i));
                for (size_t j = i + 1; j < s.differences.size(); ++j)
                    EXPECT_FALSE(a.intersects(s.differences[j].area)) << i << " and " << j;
            }
            // No picture hides another on either side.
            for (const auto* side : {&s.left, &s.right})
                for (size_t i = 0; i < side->size(); ++i)
                    for (size_t j = i + 1; j < side->size(); ++j)
                        EXPECT_FALSE(box((*side)[i]).intersects(box((*side)[j])));
            // A swapped picture is one the other side does not show anywhere.
            for (const Difference& d : s.differences) {
                if (d.change != Change::Swapped) continue;
                QString now;
                for (const Item& it : s.right)
                    if (it.slot == d.slot) now = it.picture;
                for (const Item& it : s.left) {
                    EXPECT_NE(it.picture, now);
                }
            }
            for (const Item& it : s.left) sizes.insert(it.size);
            EXPECT_EQ(differenceAt(s, QPointF(-50, -50)), -1);
        }
        ASSERT_EQ(sizes.size(), 1u);
        static double previous = 1e9;
        EXPECT_LT(*sizes.begin(), previous) << "pictures get smaller with the level";
        previous = *sizes.begin();
    }
}

TEST(SpotDifference, HintPointsAtTheNearestDifferenceNotYetFound) {
    Scene scene;
    for (QPointF c : {QPointF(50, 50), QPointF(300, 50), QPointF(50, 300)}) {
        Difference d;
        d.area = QRectF(c - QPointF(20, 20), QSizeF(40, 40));
        scene.differences.push_back(d);
    }
    struct Case {
        std::vector<bool> found;
        QPointF touch;
        int hint;
    } cases[] = {
        {{false, false, false}, QPointF(280, 70), 1},  // the one beside the touch
        {{false, true, false}, QPointF(280, 70), 0},   // found ones are never shown again
        {{true, true, false}, QPointF(0, 0), 2},
        {{true, true, true}, QPointF(0, 0), -1},  // nothing left to show
    };
    for (const Case& c : cases) EXPECT_EQ(hintFor(scene, c.found, c.touch), c.hint);
}
