// SPDX-License-Identifier: GPL-3.0-or-later
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "platform/picture/animation_box.h"
#include "platform/picture/picture.h"
#include "support/test_support.h"

namespace {

using platform::AnimationBox;
using platform::ByteVector;

ByteVector readFixture(const std::string& name) {
    std::ifstream in(testsupport::fixturePath("pictures/" + name), std::ios::binary);
    return ByteVector(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fixtures kept for the whole process and declared immutable, like the embedded assets.
const ByteVector& asset(const std::string& name) {
    static std::vector<std::unique_ptr<std::pair<std::string, ByteVector>>> assets;
    for (const auto& entry : assets) {
        if (entry->first == name) return entry->second;
    }
    assets.push_back(std::make_unique<std::pair<std::string, ByteVector>>(name, readFixture(name)));
    platform::registerImmutableRange(assets.back()->second);
    return assets.back()->second;
}

// lime_8x7.bmp is opaque lime; rgba_4x3.png has opaque red at (0,0), a fully transparent pixel at (1,0),
// half-transparent green at (2,0) and opaque blue elsewhere.
constexpr QRgb kLime = qRgb(0, 255, 0);
constexpr QRgb kRed = qRgb(255, 0, 0);

// A top-level window holding one surface away from the window's corner, so that surface and window
// coordinates differ.
struct Scene {
    QWidget window;
    AnimationBox* box;
    static constexpr QPoint kOffset{5, 7};

    Scene(int width = 40, int height = 30) {
        window.resize(width + 20, height + 20);
        box = new AnimationBox(&window, kOffset.x(), kOffset.y(), width, height);
    }
    void show() {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QRgb pixel(int x, int y) const { return box->grab().toImage().pixel(x, y); }
    QWindow* handle() { return window.windowHandle(); }
};

// Sprite 1: the lime bitmap at (10,10); sprite 2: the RGBA picture at (12,10), over it.
void addOverlappingSprites(AnimationBox& box) {
    ASSERT_EQ(box.createSprite(10, 10), 1);
    ASSERT_EQ(box.createSprite(12, 10), 2);
    box.setSpritePicture(1, asset("lime_8x7.bmp"));
    box.setSpritePicture(2, asset("rgba_4x3.png"));
}

TEST(AnimationBoxTest, SpritesAreNumberedFromOneAndStartEmpty) {
    Scene scene;
    for (std::int32_t expected = 1; expected <= 5; ++expected) {
        EXPECT_EQ(scene.box->createSprite(expected * 10, -expected), expected);
    }
    EXPECT_EQ(scene.box->spriteLeft(3), 30);
    EXPECT_EQ(scene.box->spriteTop(3), -3);
    EXPECT_EQ(scene.box->spriteWidth(3), 0);
    EXPECT_EQ(scene.box->spriteHeight(3), 0);

    Scene other;
    EXPECT_EQ(other.box->createSprite(0, 0), 1) << "ids are counted per surface";
}

TEST(AnimationBoxTest, UnknownIdsReadZeroAndChangeNothing) {
    Scene scene;
    addOverlappingSprites(*scene.box);
    for (std::int32_t id : {0, -1, 3, 1000, INT32_MIN}) {
        SCOPED_TRACE(id);
        scene.box->setSpritePicture(id, asset("cyan_9x9.cur"));
        EXPECT_EQ(scene.box->spriteLeft(id), 0);
        EXPECT_EQ(scene.box->spriteTop(id), 0);
        EXPECT_EQ(scene.box->spriteWidth(id), 0);
        EXPECT_EQ(scene.box->spriteHeight(id), 0);
    }
    EXPECT_EQ(scene.box->spriteWidth(1), 8);
    EXPECT_EQ(scene.box->spriteWidth(2), 4);
    EXPECT_EQ(scene.box->createSprite(0, 0), 3);
}

TEST(AnimationBoxTest, SpriteSizeFollowsItsPicture) {
    Scene scene;
    const std::int32_t id = scene.box->createSprite(3, 4);
    const ByteVector garbage = readFixture("garbage.bin");
    const ByteVector copyOfBitmap = readFixture("lime_8x7.bmp");
    struct Step {
        const char* what;
        platform::Bytes bytes;
        int width;
        int height;
    } steps[] = {
        {"png", asset("rgba_4x3.png"), 4, 3},
        {"empty bytes", {}, 0, 0},
        {"jpeg", asset("white_7x6.jpg"), 7, 6},
        {"undecodable bytes", garbage, 0, 0},
        {"bitmap not declared immutable", copyOfBitmap, 8, 7},
        {"animated gif", asset("animated_3x2.gif"), 3, 2},
        {"truncated png", asset("truncated.png"), 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        scene.box->setSpritePicture(id, step.bytes);
        EXPECT_EQ(scene.box->spriteWidth(id), step.width);
        EXPECT_EQ(scene.box->spriteHeight(id), step.height);
        EXPECT_EQ(scene.box->spriteLeft(id), 3);
        EXPECT_EQ(scene.box->spriteTop(id), 4);
    }
}

TEST(AnimationBoxTest, SpriteAtSeesOnlyVisiblePixels) {
    Scene scene;
    addOverlappingSprites(*scene.box);
    ASSERT_EQ(scene.box->createSprite(0, 0), 3);  // no picture: never hit
    ASSERT_EQ(scene.box->createSprite(30, 20), 4);
    scene.box->setSpritePicture(4, asset("rgba_4x3.png"));
    struct Case {
        QPoint at;
        std::int32_t expected;
        const char* why;
    } cases[] = {
        {{12, 10}, 2, "opaque pixel of the later sprite"},
        {{13, 10}, 1, "transparent pixel of the later sprite falls through"},
        {{14, 10}, 2, "half-transparent pixel counts"},
        {{16, 10}, 1, "beside the later sprite"},
        {{17, 16}, 1, "last pixel of sprite 1"},
        {{18, 10}, 0, "one past sprite 1"},
        {{10, 17}, 0, "one below sprite 1"},
        {{0, 0}, 0, "sprite without a picture"},
        {{31, 20}, 0, "transparent pixel over nothing"},
        {{30, 20}, 4, "opaque pixel of sprite 4"},
        {{-1, -1}, 0, "outside the surface"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(scene.box->spriteAt(c.at.x(), c.at.y()), c.expected);
    }
}

TEST(AnimationBoxTest, LaterSpritesAreDrawnOverEarlierOnes) {
    struct Order {
        const char* first;
        const char* second;
        QRgb atOverlap;
    } orders[] = {{"lime_8x7.bmp", "rgba_4x3.png", kRed}, {"rgba_4x3.png", "lime_8x7.bmp", kLime}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.first);
        Scene scene;
        scene.box->createSprite(12, 10);
        scene.box->createSprite(12, 10);
        scene.box->setSpritePicture(1, asset(order.first));
        scene.box->setSpritePicture(2, asset(order.second));
        EXPECT_EQ(scene.pixel(12, 10), order.atOverlap);
        // A new picture for the lower sprite keeps it below.
        scene.box->setSpritePicture(1, asset("cyan_9x9.cur"));
        EXPECT_EQ(scene.pixel(12, 10), order.atOverlap);
    }
}

TEST(AnimationBoxTest, PngAlphaBlendsOverWhatLiesBelow) {
    Scene scene;
    scene.box->setBackgroundPicture(asset("white_7x6.jpg"));
    addOverlappingSprites(*scene.box);
    scene.box->createSprite(30, 20);
    scene.box->setSpritePicture(3, asset("rgba_4x3.png"));
    const QImage shot = scene.box->grab().toImage();
    EXPECT_EQ(shot.pixel(13, 10), kLime) << "transparent pixel shows the sprite below";
    EXPECT_EQ(shot.pixel(31, 20), qRgb(255, 255, 255)) << "transparent pixel shows the background";
    const QRgb half = shot.pixel(32, 20);  // green at alpha 128 over white
    EXPECT_NEAR(qRed(half), 127, 2);
    EXPECT_EQ(qGreen(half), 255);
    EXPECT_NEAR(qBlue(half), 127, 2);
}

TEST(AnimationBoxTest, BackgroundIsStretchedToTheSurface) {
    // palette_5x2.png is red with one transparent pixel at its top-left corner.
    Scene scene(40, 30);
    scene.box->setBackgroundPicture(asset("palette_5x2.png"));
    const QColor plain = scene.box->palette().window().color();
    const QImage shot = scene.box->grab().toImage();
    EXPECT_EQ(shot.pixel(39, 29), kRed);
    EXPECT_EQ(shot.pixel(20, 20), kRed);
    EXPECT_EQ(shot.pixel(2, 2), plain.rgb()) << "the transparent corner covers a 8x15 block";
    EXPECT_EQ(shot.pixel(2, 25), kRed);

    // A picture of the surface's own size is drawn unchanged.
    Scene exact(4, 3);
    exact.box->setBackgroundPicture(asset("rgba_4x3.png"));
    const QImage natural = exact.box->grab().toImage();
    EXPECT_EQ(natural.pixel(0, 0), kRed);
    EXPECT_EQ(natural.pixel(3, 2), qRgb(0, 0, 255));

    // Undecodable bytes leave the plain surface.
    scene.box->setBackgroundPicture(asset("garbage.bin"));
    EXPECT_EQ(scene.pixel(39, 29), plain.rgb());
}

// Polls the event loop until the predicate holds or two seconds have passed.
template <typename Predicate>
bool waitFor(Predicate predicate) {
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > 2000) return false;
        QTest::qWait(10);
    }
    return true;
}

TEST(AnimationBoxTest, AnimatedGifKeepsAnimatingAndSameBytesDoNotRestartIt) {
    Scene scene;
    scene.show();
    const std::int32_t id = scene.box->createSprite(0, 0);
    const ByteVector& gif = asset("animated_3x2.gif");  // red for 100 ms, then lime for 300 ms
    scene.box->setSpritePicture(id, gif);
    EXPECT_EQ(scene.pixel(1, 1), kRed);
    ASSERT_TRUE(waitFor([&] { return scene.pixel(1, 1) == kLime; }));

    // The very same immutable bytes change nothing: the animation is not restarted.
    scene.box->setSpritePicture(id, gif);
    EXPECT_EQ(scene.pixel(1, 1), kLime);
    // A copy is other bytes: decoded afresh, from its first frame.
    const ByteVector copy = gif;
    scene.box->setSpritePicture(id, copy);
    EXPECT_EQ(scene.pixel(1, 1), kRed);
    ASSERT_TRUE(waitFor([&] { return scene.pixel(1, 1) == kLime; }));
    ASSERT_TRUE(waitFor([&] { return scene.pixel(1, 1) == kRed; })) << "the animation loops";

    // Animated backgrounds animate too.
    scene.box->setSpritePicture(id, {});
    scene.box->setBackgroundPicture(gif);
    ASSERT_TRUE(waitFor([&] { return scene.pixel(20, 20) == kLime; }));
    ASSERT_TRUE(waitFor([&] { return scene.pixel(20, 20) == kRed; }));
}

struct Release {
    std::int32_t released;
    std::int32_t pressed;
};

struct Move {
    std::int32_t x;
    std::int32_t y;
    std::int32_t pressed;
};

TEST(AnimationBoxTest, ReleaseReportsTheSpritesUnderReleaseAndPress) {
    Scene scene;
    addOverlappingSprites(*scene.box);
    std::vector<Release> releases;
    scene.box->setObjectLeftReleasedHandler([&](std::int32_t r, std::int32_t p) {
        releases.push_back({r, p});
    });
    scene.show();

    const auto at = [](int x, int y) { return Scene::kOffset + QPoint(x, y); };
    struct Click {
        const char* what;
        QPoint press;
        QPoint release;
        Release expected;
    } clicks[] = {
        {"press and release on sprite 2", at(12, 10), at(12, 10), {2, 2}},
        {"press on sprite 1, release on sprite 2", at(16, 15), at(14, 11), {2, 1}},
        {"press on nothing, release on sprite 1", at(30, 25), at(16, 15), {1, -1}},
        {"press on sprite 2, release on nothing", at(12, 10), at(30, 25), {0, 2}},
        {"release over a transparent pixel of sprite 2", at(12, 10), at(13, 10), {1, 2}},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        releases.clear();
        QTest::mousePress(scene.handle(), Qt::LeftButton, {}, click.press);
        QTest::mouseRelease(scene.handle(), Qt::LeftButton, {}, click.release);
        ASSERT_EQ(releases.size(), 1u);
        EXPECT_EQ(releases[0].released, click.expected.released);
        EXPECT_EQ(releases[0].pressed, click.expected.pressed);
    }

    // A release with no press recorded since the last release reports 0 for the press.
    releases.clear();
    QMouseEvent lone(QEvent::MouseButtonRelease, QPointF(12, 10), QPointF(12, 10), Qt::LeftButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(scene.box, &lone);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].released, 2);
    EXPECT_EQ(releases[0].pressed, 0);

    // Other buttons are not the left button.
    releases.clear();
    QTest::mouseClick(scene.handle(), Qt::RightButton, {}, at(12, 10));
    EXPECT_TRUE(releases.empty());
}

TEST(AnimationBoxTest, PointerMovesAreInSurfacePixelsWithThePressedSprite) {
    Scene scene;
    addOverlappingSprites(*scene.box);
    std::vector<Move> moves;
    scene.box->setPointerMovedHandler([&](std::int32_t x, std::int32_t y, std::int32_t p) {
        moves.push_back({x, y, p});
    });
    scene.box->setObjectLeftReleasedHandler([](std::int32_t, std::int32_t) {});
    scene.show();

    QTest::mouseMove(scene.handle(), Scene::kOffset + QPoint(3, 4));
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back().x, 3);
    EXPECT_EQ(moves.back().y, 4);
    EXPECT_EQ(moves.back().pressed, 0);

    QTest::mousePress(scene.handle(), Qt::LeftButton, {}, Scene::kOffset + QPoint(16, 15));
    QTest::mouseMove(scene.handle(), Scene::kOffset + QPoint(25, 20));
    EXPECT_EQ(moves.back().x, 25);
    EXPECT_EQ(moves.back().pressed, 1);
    // Dragged beyond the surface's right edge (still inside the window): not a move over the surface.
    const std::size_t before = moves.size();
    QTest::mouseMove(scene.handle(), Scene::kOffset + QPoint(45, 20));
    EXPECT_EQ(moves.size(), before);
    QTest::mouseRelease(scene.handle(), Qt::LeftButton, {}, Scene::kOffset + QPoint(25, 20));

    QTest::mouseMove(scene.handle(), Scene::kOffset + QPoint(26, 21));
    EXPECT_EQ(moves.back().x, 26);
    EXPECT_EQ(moves.back().pressed, 0);

    // A disabled window raises nothing.
    moves.clear();
    scene.window.setEnabled(false);
    QTest::mouseMove(scene.handle(), Scene::kOffset + QPoint(10, 12));
    EXPECT_TRUE(moves.empty());
}

}  // namespace
