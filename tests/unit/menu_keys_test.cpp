// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard order over the main menu, on the menu's real item rectangles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu/keyboard.h"

namespace {

// The items the keyboard moves over, as the scene lays them out (left, top and the pictures' sizes).
enum Item { Objects, Chinese, Math, English, Classics, Puzzles, Fun, Web, Settings, Help };
const std::vector<MenuItemBox> kMenu{
    {408, 98, 198, 78},  {408, 190, 198, 78}, {408, 282, 198, 78}, {472, 374, 198, 78}, {672, 414, 198, 78},
    {472, 466, 198, 78}, {672, 506, 198, 78}, {30, 613, 145, 51},  {190, 613, 120, 42}, {320, 616, 130, 46},
};

const char* Name(int item) {
    static const char* const kNames[] = {"objects", "chinese", "math", "english",  "classics",
                                         "puzzles", "fun",     "web",  "settings", "help"};
    return kNames[item];
}

TEST(MenuKeys, TabFollowsTheScreenRowByRowAndWraps) {
    EXPECT_EQ(MenuReadingOrder(kMenu), (std::vector<int>{Objects, Chinese, Math, English, Classics, Puzzles,
                                                         Fun, Web, Settings, Help}));
    EXPECT_EQ(MenuNeighbour(kMenu, Help, MenuKey::Next), Objects);
    EXPECT_EQ(MenuNeighbour(kMenu, Objects, MenuKey::Previous), Help);
    EXPECT_EQ(MenuNeighbour(kMenu, Fun, MenuKey::Next), Web);
    EXPECT_EQ(MenuNeighbour(kMenu, Web, MenuKey::Previous), Fun);
}

TEST(MenuKeys, ItemsOnOneRowGoLeftToRightWhateverTheirListOrder) {
    // The bottom row given right to left and a little out of line: still read left to right, after
    // the item above.
    const std::vector<MenuItemBox> items{
        {320, 616, 130, 46}, {190, 610, 120, 42}, {30, 613, 145, 51}, {200, 400, 100, 50}};
    EXPECT_EQ(MenuReadingOrder(items), (std::vector<int>{3, 2, 1, 0}));
}

TEST(MenuKeys, ArrowsGoToTheNearestItemThatWay) {
    struct Case {
        int from;
        MenuKey key;
        int to;
    };
    const Case cases[] = {
        // The column of three: up and down along it, nothing above the top.
        {Objects, MenuKey::Down, Chinese},
        {Chinese, MenuKey::Down, Math},
        {Math, MenuKey::Up, Chinese},
        {Objects, MenuKey::Up, Objects},
        {Math, MenuKey::Down, English},
        // The staggered pairs: sideways within a pair, down to the item below.
        {English, MenuKey::Right, Classics},
        {Classics, MenuKey::Left, English},
        {Puzzles, MenuKey::Right, Fun},
        {Fun, MenuKey::Left, Puzzles},
        {English, MenuKey::Down, Puzzles},
        {Classics, MenuKey::Down, Fun},
        {Puzzles, MenuKey::Up, English},
        {Fun, MenuKey::Up, Classics},
        {English, MenuKey::Up, Math},
        // Nothing straight above 经典诵读: the nearest item up the cone is 数学学习, not 英语学习 beside it.
        {Classics, MenuKey::Up, Math},
        // The bottom row: along it, and nothing further out at its ends or below it.
        {Web, MenuKey::Right, Settings},
        {Settings, MenuKey::Right, Help},
        {Help, MenuKey::Left, Settings},
        {Settings, MenuKey::Left, Web},
        {Web, MenuKey::Left, Web},
        {Web, MenuKey::Down, Web},
        {Help, MenuKey::Down, Help},
        {Fun, MenuKey::Right, Fun},
        {Fun, MenuKey::Down, Fun},
        // From the bottom row up into the pictures, and from the pictures down to it.
        {Help, MenuKey::Up, Puzzles},
        {Puzzles, MenuKey::Down, Help},
        {Help, MenuKey::Right, Puzzles},
        {Objects, MenuKey::Right, Classics},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuNeighbour(kMenu, c.from, c.key), c.to)
            << "from " << Name(c.from) << " key " << static_cast<int>(c.key) << " went to "
            << Name(MenuNeighbour(kMenu, c.from, c.key)) << ", not " << Name(c.to);
}

TEST(MenuKeys, OutOfRangeStartStaysPut) {
    EXPECT_EQ(MenuNeighbour(kMenu, -1, MenuKey::Down), -1);
    EXPECT_EQ(MenuNeighbour(kMenu, 10, MenuKey::Next), 10);
    EXPECT_EQ(MenuNeighbour({}, 0, MenuKey::Next), 0);
}

}  // namespace
