// SPDX-License-Identifier: GPL-3.0-or-later
// Loading cursor files (handles, the cache of parsed files) and the cursor shared by the registered
// controls, with its animation.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <QCursor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QWidget>

#include "platform/cursor/cursor.h"
#include "platform/window/handles.h"
#include "support/test_support.h"

namespace {

namespace fs = std::filesystem;

std::string copyFixture(const std::string& name, const std::string& directory, const std::string& as) {
    const std::string target = directory + "/" + as;
    fs::copy_file(testsupport::fixturePath("cursors/" + name), target, fs::copy_options::overwrite_existing);
    return target;
}

// Puts `name`'s bytes into `path` in place (same inode), then gives the file back its old times.
void overwriteKeepingTimes(const std::string& path, const std::string& name) {
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    std::ifstream in(testsupport::fixturePath("cursors/" + name), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::fstream out(path, std::ios::in | std::ios::out | std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

QPoint shownHotspot(const QWidget& widget) { return widget.cursor().hotSpot(); }

// Waits (processing events) until `done` holds, for at most `ms`.
template <typename Condition>
bool waitFor(Condition done, int ms) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms) return false;
        testsupport::processEventsFor(5);
    }
    return true;
}

// --- loading -----------------------------------------------------------------------------------------

TEST(CursorLoading, MissingOrBrokenFilesGiveNoCursor) {
    const std::string dir = testsupport::makeTempDir();
    for (const std::string& path : {dir + "/absent.ani", dir, copyFixture("truncated.ani", dir, "t.ani"),
                                    copyFixture("not_acon.ani", dir, "n.ani"), std::string()}) {
        EXPECT_EQ(platform::loadAnimatedCursor(path), 0u) << path;
    }
    platform::releaseCursor(0);
    EXPECT_EQ(platform::cursorData(0), nullptr);
}

TEST(CursorLoading, HandlesAreCountedAndShareOneParse) {
    const std::string dir = testsupport::makeTempDir();
    const std::string path = copyFixture("good_bgra.ani", dir, "七彩.ani");
    const platform::CursorHandle first = platform::loadAnimatedCursor(path);
    ASSERT_NE(first, 0u);
    const platform::CursorHandle second = platform::loadAnimatedCursor(path);
    EXPECT_EQ(second, first) << "an unchanged file gives the cursor already loaded";
    const auto data = platform::cursorData(first);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->frames.size(), 2u);

    platform::releaseCursor(first);
    EXPECT_EQ(platform::cursorData(second), data) << "one release of two loads keeps the cursor";
    platform::releaseCursor(second);
    EXPECT_EQ(platform::cursorData(second), nullptr);

    const platform::CursorHandle again = platform::loadAnimatedCursor(path);
    ASSERT_NE(again, 0u);
    EXPECT_EQ(platform::cursorData(again), data) << "the parse outlives its handles";
    platform::releaseCursor(again);
}

TEST(CursorLoading, AChangedFileIsReadAgain) {
    const std::string dir = testsupport::makeTempDir();
    const std::string path = copyFixture("good_bgra.ani", dir, "cursor.ani");
    const platform::CursorHandle loaded = platform::loadAnimatedCursor(path);
    ASSERT_NE(loaded, 0u);
    const auto original = platform::cursorData(loaded);

    // Same size, same times, same inode: the cache cannot tell and must not pay for a re-read.
    overwriteKeepingTimes(path, "good_bgra.ani");
    platform::CursorHandle handle = platform::loadAnimatedCursor(path);
    EXPECT_EQ(platform::cursorData(handle), original);
    platform::releaseCursor(handle);

    const struct {
        const char* name;
        std::function<void()> change;
        std::size_t frames;  // 0: no longer a cursor
    } changes[] = {
        {"replaced by another file", [&] { copyFixture("good_mixed.ani", dir, "cursor.ani"); }, 3},
        {"rewritten in place", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << "RIFF"; }, 0},
        {"a cursor again", [&] { fs::remove(path), copyFixture("good_bgra.ani", dir, "cursor.ani"); }, 2},
        {"deleted", [&] { fs::remove(path); }, 0},
    };
    for (const auto& c : changes) {
        c.change();
        handle = platform::loadAnimatedCursor(path);
        if (c.frames == 0) {
            EXPECT_EQ(handle, 0u) << c.name;
            continue;
        }
        ASSERT_NE(handle, 0u) << c.name;
        EXPECT_NE(platform::cursorData(handle), original) << c.name;
        EXPECT_EQ(platform::cursorData(handle)->frames.size(), c.frames) << c.name;
        platform::releaseCursor(handle);
    }
    platform::releaseCursor(loaded);
}

// --- the shared control cursor ------------------------------------------------------------------------

class SharedCursor : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testsupport::makeTempDir();
        colourful = platform::loadAnimatedCursor(copyFixture("good_bgra.ani", dir, "七彩.ani"));
        glow = platform::loadAnimatedCursor(copyFixture("good_mixed.ani", dir, "发光.ani"));
        ASSERT_NE(colourful, 0u);
        ASSERT_NE(glow, 0u);
        // Controls are children: a top-level widget keeps its cursor flag when the cursor is unset.
        window = std::make_unique<QWidget>();
        surface = new QWidget(window.get());
        surfaceHandle = platform::registerHandle(surface);
        platform::addSharedCursorControl(surface);
    }
    void TearDown() override {
        platform::setSharedControlCursor(surfaceHandle, 0);
        testsupport::processEventsFor(20);
        platform::removeSharedCursorControl(surface);
        platform::unregisterHandle(surfaceHandle);
        platform::releaseCursor(colourful);
        platform::releaseCursor(glow);
    }

    std::string dir;
    platform::CursorHandle colourful = 0;
    platform::CursorHandle glow = 0;
    std::unique_ptr<QWidget> window;
    QWidget* surface = nullptr;
    platform::NativeHandle surfaceHandle = 0;
};

TEST_F(SharedCursor, ReachesEveryRegisteredControlWithoutACursorOfItsOwn) {
    QWidget picture(window.get());
    QWidget label(window.get());
    label.setCursor(Qt::PointingHandCursor);
    QWidget stranger;  // not registered
    platform::addSharedCursorControl(&picture);
    platform::addSharedCursorControl(&label);

    platform::setSharedControlCursor(surfaceHandle, colourful);
    ASSERT_TRUE(waitFor([&] { return surface->testAttribute(Qt::WA_SetCursor); }, 1000));
    const auto data = platform::cursorData(colourful);
    for (QWidget* control : {surface, &picture}) {
        const QCursor cursor = control->cursor();
        EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
        EXPECT_EQ(cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                  data->frames[0].image);
        EXPECT_EQ(cursor.hotSpot(), data->frames[0].hotspot);
    }
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor) << "a control with its own cursor keeps it";
    EXPECT_FALSE(stranger.testAttribute(Qt::WA_SetCursor));

    // A control made later, e.g. in a subject window opened afterwards, shows it at once.
    QWidget later(window.get());
    platform::addSharedCursorControl(&later);
    EXPECT_EQ(later.cursor().shape(), Qt::BitmapCursor);

    platform::setSharedControlCursor(surfaceHandle, 0);
    ASSERT_TRUE(waitFor([&] { return !surface->testAttribute(Qt::WA_SetCursor); }, 1000));
    EXPECT_FALSE(picture.testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);

    for (QWidget* control : {&picture, &label, &later}) platform::removeSharedCursorControl(control);
}

TEST_F(SharedCursor, AnimatesAtTheFilesRatesInSequenceOrder) {
    // good_mixed: sequence 0 2 1 2 at 7 jiffies; hotspots 12,12 / 1,2 / 15,15.
    platform::setSharedControlCursor(surfaceHandle, glow);
    std::vector<QPoint> seen;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 1500 && seen.size() < 6) {
        testsupport::processEventsFor(5);
        if (!surface->testAttribute(Qt::WA_SetCursor)) continue;
        const QPoint hotspot = shownHotspot(*surface);
        if (seen.empty() || seen.back() != hotspot) seen.push_back(hotspot);
    }
    const std::vector<QPoint> expected = {{12, 12}, {15, 15}, {1, 2}, {15, 15}, {12, 12}, {15, 15}};
    EXPECT_EQ(seen, expected);
}

TEST_F(SharedCursor, SettingTheShownCursorAgainDoesNotRestartIt) {
    platform::setSharedControlCursor(surfaceHandle, colourful);
    ASSERT_TRUE(waitFor([&] { return surface->testAttribute(Qt::WA_SetCursor); }, 1000));
    // Frame 0 (hotspot 3,5) lasts 10 jiffies, frame 1 (30,28) 20; wait for frame 0 to begin.
    ASSERT_TRUE(waitFor([&] { return shownHotspot(*surface) == QPoint(3, 5); }, 1500));

    // What the hover handler does on every pointer event: back to the default cursor, then the glow
    // cursor over an item (here the colourful one plays the glow and stays shown). The animation must
    // get past frame 0 although the cursor is set every few milliseconds.
    bool advanced = waitFor(
        [&] {
            platform::setSharedControlCursor(surfaceHandle, glow);
            platform::setSharedControlCursor(surfaceHandle, colourful);
            platform::setSharedControlCursor(surfaceHandle, colourful);
            return shownHotspot(*surface) == QPoint(30, 28);
        },
        1500);
    EXPECT_TRUE(advanced) << "the animation restarts on every set";
}

TEST_F(SharedCursor, DestroyedControlsAreForgotten) {
    auto doomed = std::make_unique<QWidget>(window.get());
    platform::addSharedCursorControl(doomed.get());
    platform::setSharedControlCursor(surfaceHandle, glow);
    ASSERT_TRUE(waitFor([&] { return doomed->testAttribute(Qt::WA_SetCursor); }, 1000));
    doomed.reset();                      // without removing it first
    testsupport::processEventsFor(300);  // several animation steps
    QWidget next(window.get());
    platform::addSharedCursorControl(&next);
    EXPECT_EQ(next.cursor().shape(), Qt::BitmapCursor);
    platform::removeSharedCursorControl(&next);
}

TEST_F(SharedCursor, TheShownCursorSurvivesTheReleaseOfItsHandle) {
    const std::string path = dir + "/only.ani";
    fs::copy_file(testsupport::fixturePath("cursors/good_bgra.ani"), path);
    const platform::CursorHandle handle = platform::loadAnimatedCursor(path);
    platform::setSharedControlCursor(surfaceHandle, handle);
    platform::releaseCursor(handle);
    testsupport::processEventsFor(400);
    EXPECT_EQ(surface->cursor().shape(), Qt::BitmapCursor);
    // A released handle names nothing: setting it changes nothing.
    platform::setSharedControlCursor(surfaceHandle, handle);
    testsupport::processEventsFor(20);
    EXPECT_EQ(surface->cursor().shape(), Qt::BitmapCursor);
}

}  // namespace
