// SPDX-License-Identifier: GPL-3.0-or-later
// Windows of the platform: properties, the queued close, modal loads, the event loop's end, the
// procedure chain, registered messages, timers and the rounded shape.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <QApplication>
#include <QFontInfo>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/sound/recording_sound_output.h"
#include "platform/window/handles.h"
#include "platform/window/program.h"
#include "platform/window/screen_fit.h"
#include "platform/window/window.h"
#include "support/test_support.h"

using namespace platform;

namespace {

// Drives real windows of the platform through Qt and checks what they report, then covers
// registered messages, the program's end, its run directory and font fallback. Windows made by the
// fixture delete themselves after a close, so tests watch them through QPointers and native
// handles, and the fixture closes whatever is left. A close is queued, so checks that a window is
// gone come after events have been processed. Modal loads and runEventLoop block, so steps that
// belong inside them are put on timers before the call. Window and timer procedures are plain
// functions without captures and record into globals. Program endings run in a forked child whose
// pipes and exit status are then read.
WindowDefinition definition(int width = 320, int height = 240) {
    WindowDefinition def;
    def.title = "测试";
    def.width = width;
    def.height = height;
    return def;
}

QPoint screenCentre() { return QGuiApplication::primaryScreen()->availableGeometry().center(); }

// Every test leaves no window behind: the event-loop tests count them.
class WindowTest : public ::testing::Test {
protected:
    // The returned pointer is not to be deleted by the test. The fixture keeps a QPointer to the
    // same window, which turns null by itself once the window is destroyed, so a test may close
    // its windows early and TearDown still works.
    Window* make(const WindowDefinition& def = definition()) {
        auto* window = new Window(def);
        m_windows.emplace_back(window);
        return window;
    }
    // Works in two passes because requestClose only queues the close: first each window still
    // alive is asked to close, then events are processed, and only then must the QPointers be
    // null. Resetting the main window keeps one test's choice from reaching the next.
    void TearDown() override {
        for (auto& window : m_windows) {
            if (window) window->requestClose();
        }
        testsupport::processEventsFor(20);
        for (auto& window : m_windows) EXPECT_TRUE(window.isNull()) << "a window survived its close";
        Window::setMainWindow(nullptr);
    }
    std::vector<QPointer<Window>> m_windows;
};

TEST_F(WindowTest, MusicPlayCountClampsAndRestartsTheMusic) {
    auto recorder = std::make_unique<RecordingSoundOutput>();
    // Taken before the move hands ownership to the platform. It stays usable as long as this
    // recorder remains the installed output.
    RecordingSoundOutput* sound = recorder.get();
    installSoundOutput(std::move(recorder));

    const ByteVector tune = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96};
    struct Case {
        int written;
        int readBack;
        int loops;  // 0: only stopped, no new start
    };
    // Values below 0 read back as 0 and values above 2 as 2. For example 3 reads back as 2 and
    // expects a stop alone, while -7 reads back as 0 and expects a stop followed by a start with
    // loops -1.
    constexpr Case cases[] = {{0, 0, -1},  {1, 1, 1},   {2, 2, 0},  {3, 2, 0},
                              {100, 2, 0}, {-1, 0, -1}, {-7, 0, -1}};

    Window* window = make();
    window->setBackgroundMusic(tune);
    for (const Case& c : cases) {
        SCOPED_TRACE("MusicPlayCount = " + std::to_string(c.written));
        // Events of the previous round or of setBackgroundMusic must not remain, since the checks
        // below take events[0] as the first effect of this write.
        sound->events.clear();
        window->setMusicPlayCount(c.written);
        EXPECT_EQ(window->musicPlayCount(), c.readBack);
        ASSERT_GE(sound->events.size(), 1u);
        EXPECT_EQ(sound->events[0].kind, RecordingSoundOutput::Event::Kind::StopMusic);
        if (c.loops == 0) {
            EXPECT_EQ(sound->events.size(), 1u);
        } else {
            // An assertion rather than an expectation: events[1] is read next and must exist.
            ASSERT_EQ(sound->events.size(), 2u);
            EXPECT_EQ(sound->events[1].kind, RecordingSoundOutput::Event::Kind::Music);
            EXPECT_EQ(sound->events[1].loops, c.loops);
            EXPECT_EQ(sound->events[1].bytes, tune);
        }
    }

    // The window keeps its own copy: the caller's buffer may be gone by the next write.
    {
        ByteVector transient = tune;
        window->setBackgroundMusic(transient);
        transient.assign(transient.size(), 0);
    }
    sound->events.clear();
    // The last case already left the count at 0, so this also shows that writing an unchanged
    // value restarts the music.
    window->setMusicPlayCount(0);
    ASSERT_EQ(sound->events.size(), 2u);
    EXPECT_EQ(sound->events[1].bytes, tune);

    // A window without music has nothing to stop or start.
    Window* silent = make();
    sound->events.clear();
    silent->setMusicPlayCount(0);
    EXPECT_EQ(silent->musicPlayCount(), 0);
    EXPECT_TRUE(sound->events.empty());
}

TEST_F(WindowTest, WindowPlacementIsStoredOnHiddenWindowsAndAppliedWhenShown) {
    struct Case {
        int written;
        int readAfterShow;
    };
    // Out of range values go to the nearer end: -4 gives 0 and 17 gives 3. Writing 1 reads back as
    // 0, because it centres the window and leaves it in the normal state.
    constexpr Case cases[] = {{-4, 0}, {0, 0}, {1, 0}, {2, 2}, {3, 3}, {17, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("WindowPlacement = " + std::to_string(c.written));
        Window* window = make();
        window->setWindowPlacement(c.written);
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_FALSE(window->isMaximized());
        // Before the load the property reads 0 whatever was written. The stored value, such as 3,
        // shows up only after load has applied it.
        EXPECT_EQ(window->windowPlacement(), 0);
        window->load(Modality::NotModal);
        EXPECT_EQ(window->windowPlacement(), c.readAfterShow);
        if (c.readAfterShow == 0) {
            EXPECT_EQ(window->geometry().center(), screenCentre());
        }
    }
}

TEST_F(WindowTest, WindowPlacementActsAtOnceOnAVisibleWindow) {
    Window* window = make();
    window->load(Modality::NotModal);
    struct Step {
        int written;
        int readBack;
    };
    // The order matters: 1 is written once after maximized (3) and once after minimized (2), so it
    // must bring the window back to normal from both. The last step returns to 0, so the move
    // below starts from a normal window.
    constexpr Step steps[] = {{2, 2}, {0, 0}, {3, 3}, {1, 0}, {2, 2}, {1, 0}, {-1, 0}, {9, 3}, {0, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE("WindowPlacement = " + std::to_string(s.written));
        window->setWindowPlacement(s.written);
        EXPECT_EQ(window->windowPlacement(), s.readBack);
        EXPECT_TRUE(window->isVisible()) << "a minimized window still counts as visible";
    }

    // 1 centres a window that was moved away.
    window->move(3, 4);
    window->setWindowPlacement(1);
    EXPECT_EQ(window->geometry().center(), screenCentre());
}

TEST_F(WindowTest, CreatedHandlerRunsBeforeTheWindowIsShownCentred) {
    WindowDefinition def = definition(900, 675);
    def.taskbar = TaskbarButton::Hidden;
    def.stacking = Stacking::AlwaysOnTop;
    Window* window = make(def);
    window->move(50, 50);
    // Starts as true so that a handler that never runs fails the test as well.
    bool visibleInsideHandler = true;
    window->setCreatedHandler([&] { visibleInsideHandler = window->isVisible(); });
    window->load(Modality::NotModal);
    EXPECT_FALSE(visibleInsideHandler);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(900, 675));
    EXPECT_EQ(window->geometry().center(), screenCentre());
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("测试"));
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // windowType() yields the type part of the flags as one value, so it is compared for equality,
    // while the hints above are single bits and are tested with a mask.
    EXPECT_EQ(window->windowType(), Qt::Tool) << "a hidden taskbar button makes a tool window";
}

TEST_F(WindowTest, CloseIsQueuedAndRunsTheDestroyedHandlerLater) {
    // Both ways of closing: the program's own request and the window system's close.
    for (bool fromWindowSystem : {false, true}) {
        SCOPED_TRACE(fromWindowSystem ? "window system close" : "requestClose");
        Window* window = make();
        QPointer<Window> alive(window);
        // Read while the window exists, since it is needed after the object is gone to show that
        // the handle no longer leads to a widget.
        const NativeHandle handle = window->nativeHandle();
        int destroyedRuns = 0;
        window->setDestroyedHandler([&] {
            ++destroyedRuns;
            EXPECT_EQ(widgetForHandle(handle), alive.data())
                << "the handler runs while the window still exists";
        });
        window->load(Modality::NotModal);
        if (fromWindowSystem) {
            window->close();
        } else {
            // Two requests before the event loop runs must still lead to one run of the handler,
            // which the count of 1 below proves.
            window->requestClose();
            window->requestClose();
        }
        // Nothing may have happened yet: the caller can go on using the window until control
        // returns to the event loop.
        EXPECT_EQ(destroyedRuns, 0);
        EXPECT_FALSE(alive.isNull());
        testsupport::processEventsFor(20);
        EXPECT_EQ(destroyedRuns, 1);
        EXPECT_TRUE(alive.isNull());
        EXPECT_EQ(widgetForHandle(handle), nullptr);
    }
}

TEST_F(WindowTest, ModalLoadDisablesTheOtherWindowsUntilItIsClosed) {
    Window* main = make();
    Window::setMainWindow(main);
    main->load(Modality::NotModal);
    Window* other = make();
    other->load(Modality::NotModal);
    Window* alreadyDisabled = make();
    alreadyDisabled->load(Modality::NotModal);
    // Disabled by the test itself before the modal load, so it must still be disabled after the
    // load has ended.
    alreadyDisabled->setEnabled(false);

    Window* modal = make();
    bool checked = false;
    modal->setCreatedHandler([&] {
        // The created handler runs before the window is shown and the load below blocks, so the
        // checks wait 30 ms and run inside the load's own event loop. The captured locals stay
        // valid because load has not returned by then.
        QTimer::singleShot(30, [&] {
            EXPECT_FALSE(main->isEnabled());
            EXPECT_FALSE(other->isEnabled());
            EXPECT_TRUE(modal->isEnabled());
            EXPECT_TRUE(modal->isVisible());
            ASSERT_NE(modal->windowHandle(), nullptr);
            EXPECT_EQ(modal->windowHandle()->transientParent(), main->windowHandle());
            checked = true;
            modal->requestClose();
        });
    });
    QPointer<Window> modalAlive(modal);
    const NativeHandle modalHandle = modal->nativeHandle();
    modal->load(Modality::Modal);

    EXPECT_TRUE(checked) << "load returned before its window was closed";
    // The handle must be dead as soon as load returns. Deletion of the object is checked only
    // after another round of events.
    EXPECT_EQ(widgetForHandle(modalHandle), nullptr);
    testsupport::processEventsFor(10);
    EXPECT_TRUE(modalAlive.isNull());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(other->isEnabled());
    EXPECT_FALSE(alreadyDisabled->isEnabled()) << "only the windows the load disabled are enabled again";
}

TEST_F(WindowTest, NestedModalLoadsReturnInOrderAndOwnersOutliveTheirHandlers) {
    Window* main = make();
    Window::setMainWindow(main);
    main->load(Modality::NotModal);
    QPointer<Window> mainAlive(main);
    const NativeHandle mainHandle = main->nativeHandle();

    Window* outer = make();
    Window* inner = make();
    std::vector<std::string> order;
    inner->setCreatedHandler([&] {
        // Timers count from the inner window's creation: at 20 ms the main window is closed, at 60
        // ms its state is examined and the inner load is ended. Both loads are on the call stack
        // during that time.
        QTimer::singleShot(20, [&] {
            EXPECT_FALSE(outer->isEnabled()) << "the inner load disables the outer modal window too";
            // The main window goes away through the window system while both loads wait.
            main->close();
        });
        QTimer::singleShot(60, [&] {
            EXPECT_EQ(widgetForHandle(mainHandle), nullptr) << "destroyed for the program at once";
            EXPECT_FALSE(mainAlive.isNull()) << "but not deleted under the handlers still on the stack";
            inner->requestClose();
        });
    });
    outer->setCreatedHandler([&] {
        QTimer::singleShot(10, [&] {
            // Blocks inside this timer callback, so the next line runs only after the inner window
            // has closed. The outer window must be enabled again at that moment, before its own
            // close is requested.
            inner->load(Modality::Modal);
            order.push_back("inner returned");
            EXPECT_TRUE(outer->isEnabled());
            outer->requestClose();
        });
    });
    outer->load(Modality::Modal);
    order.push_back("outer returned");

    EXPECT_EQ(order, (std::vector<std::string>{"inner returned", "outer returned"}));
    testsupport::processEventsFor(20);
    // With both loads returned and events processed, the deletion that was held back must have
    // taken place.
    EXPECT_TRUE(mainAlive.isNull());
}

TEST_F(WindowTest, EventLoopReturnsWhenTheLastWindowIsDestroyed) {
    runEventLoop();  // no window: returns at once

    Window* first = make();
    Window* second = make();
    first->load(Modality::NotModal);
    int destroyed = 0;
    first->setDestroyedHandler([&] { ++destroyed; });
    second->setDestroyedHandler([&] { ++destroyed; });
    // The second one stays hidden: hidden windows count as well.
    QTimer::singleShot(20, [first] { first->requestClose(); });
    // Fires 40 ms after the first close was requested, which leaves time for that close to finish.
    // A loop that ended with the first window would return with only one handler run and fail the
    // final count.
    QTimer::singleShot(60, [&] {
        EXPECT_EQ(destroyed, 1) << "the loop must still run with one window left";
        second->requestClose();
    });
    runEventLoop();
    EXPECT_EQ(destroyed, 2);
}

TEST(WindowMessages, RegisteredNumbersAreStablePerText) {
    const std::uint32_t taskbar = registerWindowMessage("TaskbarCreated");
    // Registered window messages on Windows lie between 0xC000 and 0xFFFF, and 0 reports failure,
    // which is what the empty and the null name must give.
    EXPECT_GE(taskbar, 0xC000u);
    EXPECT_LE(taskbar, 0xFFFFu);
    EXPECT_EQ(registerWindowMessage("TaskbarCreated"), taskbar);
    EXPECT_EQ(registerWindowMessage("taskbarcreated"), taskbar) << "names compare without case";
    const std::uint32_t other = registerWindowMessage("KalindoPing");
    EXPECT_NE(other, taskbar);
    EXPECT_GE(other, 0xC000u);
    EXPECT_EQ(registerWindowMessage(""), 0u);
    EXPECT_EQ(registerWindowMessage(nullptr), 0u);
}

// The replacement procedure of the chain test: records what it sees, then passes everything on.
std::vector<std::string> g_trace;
// Kept in a global because a window procedure is a plain function pointer and cannot capture the
// one it replaced.
WindowProc g_previous = nullptr;
std::intptr_t tracingProc(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    g_trace.push_back("proc " + std::to_string(message));
    // Answered here without being passed on, so the 42 seen by the sender proves that the
    // replacement's result is what sendMessage returns.
    if (message == 0x8001) return 42;
    return callWindowProc(g_previous, window, message, wParam, lParam);
}

TEST_F(WindowTest, ReplacementProcedureSeesMessagesFirstAndPassesThemOn) {
    g_trace.clear();
    Window* window = make();
    const NativeHandle handle = window->nativeHandle();
    window->setDestroyedHandler([] { g_trace.push_back("destroyed"); });

    // From here on messages for this window reach tracingProc first. The earlier procedure has to
    // be stored before the first message is sent, since tracingProc calls it for everything except
    // 0x8001.
    g_previous = setWindowProc(handle, tracingProc);
    ASSERT_NE(g_previous, nullptr);
    EXPECT_EQ(sendMessage(handle, 0x8001, 1, 2), 42);
    EXPECT_EQ(sendMessage(handle, 0x8002, 1, 2), 0) << "the platform's own procedure ignores other messages";

    postMessage(handle, 0x8003, 0, 0);
    // Two entries come from the two sendMessage calls, which run the procedure at once. The posted
    // 0x8003 is added only when events are processed.
    EXPECT_EQ(g_trace.size(), 2u) << "a posted message waits for the event loop";
    testsupport::processEventsFor(10);

    window->requestClose();
    testsupport::processEventsFor(20);
    // The trace holds decimal numbers: 0x8001 is 32769, 0x8002 is 32770 and 0x8003 is 32771.
    // Message 2 arrives on closing, and the replacement sees it before the destroyed handler runs.
    const std::vector<std::string> expected = {"proc 32769", "proc 32770", "proc 32771", "proc 2",
                                               "destroyed"};
    EXPECT_EQ(g_trace, expected);
    EXPECT_EQ(sendMessage(handle, 0x8001, 0, 0), 0) << "no procedure once the window is gone";
}

TEST_F(WindowTest, SetWindowProcReturnsThePreviousProcedure) {
    Window* window = make();
    const NativeHandle handle = window->nativeHandle();
    WindowProc original = setWindowProc(handle, tracingProc);
    // Putting the original back returns the replacement, so a caller can undo its change and see
    // what it removed. An unknown handle gives null instead.
    EXPECT_EQ(setWindowProc(handle, original), tracingProc);
    EXPECT_EQ(setWindowProc(0xFFFFFF, tracingProc), nullptr);
}

struct TimerLog {
    std::vector<std::uintptr_t> ids;
    // Nonzero makes recordTimer kill the timer that has just fired.
    int killOnFire = 0;
};
TimerLog g_timers;
// The id is logged before the optional kill, so a timer that stops itself still leaves one entry.
// The kill must report success, which means that a timer still counts as running while its
// procedure is being called.
void recordTimer(NativeHandle window, std::uint32_t message, std::uintptr_t id, std::uint32_t) {
    EXPECT_EQ(message, kMessageTimer);
    g_timers.ids.push_back(id);
    if (g_timers.killOnFire) {
        EXPECT_TRUE(killTimer(window, id));
    }
}

TEST_F(WindowTest, TimersFireRepeatedlyAndStopWhenKilled) {
    g_timers = {};
    Window* window = make();
    const NativeHandle handle = window->nativeHandle();
    ASSERT_TRUE(setTimer(handle, 7, 20, recordTimer));
    testsupport::processEventsFor(150);
    // A 20 ms period would allow about seven firings in 150 ms. Asking for two is enough to show
    // repetition and leaves room for a slow machine.
    EXPECT_GE(g_timers.ids.size(), 2u);
    for (auto id : g_timers.ids) EXPECT_EQ(id, 7u);
    EXPECT_TRUE(killTimer(handle, 7));
    // The second kill finds no such timer and reports false. The count taken next must then stay
    // the same for 60 ms, three full periods.
    EXPECT_FALSE(killTimer(handle, 7));
    const auto fired = g_timers.ids.size();
    testsupport::processEventsFor(60);
    EXPECT_EQ(g_timers.ids.size(), fired);

    // Killed from inside its own procedure, a timer fires exactly once.
    g_timers = {};
    g_timers.killOnFire = 1;
    ASSERT_TRUE(setTimer(handle, 741852, 10, recordTimer));
    testsupport::processEventsFor(100);
    EXPECT_EQ(g_timers.ids, std::vector<std::uintptr_t>{741852});

    EXPECT_FALSE(setTimer(0xFFFFFF, 1, 10, recordTimer)) << "no timer for an unknown window";
}

TEST_F(WindowTest, SettingARunningTimerAgainRestartsItsPeriod) {
    g_timers = {};
    Window* window = make();
    const NativeHandle handle = window->nativeHandle();
    ASSERT_TRUE(setTimer(handle, 1, 400, recordTimer));
    testsupport::processEventsFor(150);
    // Set again at about 150 ms, the timer is due at 550 ms instead of 400 ms. The check at 450 ms
    // must therefore find nothing, and the one at 750 ms exactly one firing, as the next would
    // come at 950 ms.
    ASSERT_TRUE(setTimer(handle, 1, 400, recordTimer));
    testsupport::processEventsFor(300);  // past the first period, short of the restarted one
    EXPECT_TRUE(g_timers.ids.empty());
    testsupport::processEventsFor(300);
    EXPECT_EQ(g_timers.ids.size(), 1u);
    killTimer(handle, 1);
}

TEST_F(WindowTest, WindowRectIsInclusive) {
    Window* window = make(definition(900, 675));
    window->load(Modality::NotModal);
    window->move(10, 20);
    const ScreenRect rect = windowRect(window->nativeHandle());
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    // Right and bottom name the last pixel inside the window: 10 + 900 - 1 = 909, and for the
    // bottom 20 + 675 - 1 = 694.
    EXPECT_EQ(rect.right, 909);
    EXPECT_EQ(rect.bottom, 694);
    const ScreenRect none = windowRect(0);
    EXPECT_EQ(none.right - none.left, 0);
}

// A full-screen window keeps its controls together at its own size in the middle of the screen, moves
// controls made later to the same place, and gives them back their own coordinates when it leaves.
TEST_F(WindowTest, FullScreenStageCentresEveryControlAsOne) {
    Window* window = make(definition(600, 400));
    auto* early = new QWidget(window);
    early->setGeometry(10, 20, 30, 40);
    window->setFullScreen(true);
    window->load(Modality::NotModal);
    testsupport::processEventsFor(20);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->size(), screen.size());
    EXPECT_EQ(window->windowPlacement(), 0) << "full screen reads back as normal";
    const QPoint offset((screen.width() - 600) / 2, (screen.height() - 400) / 2);
    EXPECT_EQ(early->pos(), QPoint(10, 20) + offset);

    auto* late = new QWidget(window);
    late->setGeometry(5, 6, 7, 8);
    late->show();
    testsupport::processEventsFor(20);
    EXPECT_EQ(late->pos(), QPoint(5, 6) + offset);

    // Brought back from minimized, the window covers the screen again.
    window->setWindowPlacement(2);
    testsupport::processEventsFor(20);
    window->setWindowPlacement(0);
    testsupport::processEventsFor(20);
    EXPECT_EQ(window->size(), screen.size());
    EXPECT_EQ(early->pos(), QPoint(10, 20) + offset);

    window->setFullScreen(false);
    testsupport::processEventsFor(20);
    EXPECT_EQ(window->size(), QSize(600, 400));
    EXPECT_EQ(early->pos(), QPoint(10, 20));
    EXPECT_EQ(late->pos(), QPoint(5, 6));
}

// While the main window covers the screen, other windows are centred on the whole screen, so a window
// of the scene's size lies exactly over the scene.
TEST_F(WindowTest, WindowsOpenOverTheFullScreenScene) {
    Window* main = make(definition(600, 400));
    Window::setMainWindow(main);
    main->setFullScreen(true);
    main->load(Modality::NotModal);
    Window* other = make(definition(600, 400));
    other->load(Modality::NotModal);
    testsupport::processEventsFor(20);
    EXPECT_EQ(other->geometry().center(), QGuiApplication::primaryScreen()->geometry().center());
    EXPECT_EQ(other->pos(), main->mapToGlobal(QPoint(0, 0)) +
                                QPoint((main->width() - 600) / 2, (main->height() - 400) / 2));
}

TEST(ScreenFit, SceneScaleFillsOrFitsTheScreen) {
    struct Case {
        int screenW, screenH, availableW, availableH;
        ScreenFit fit;
        double scale;
    } const cases[] = {
        {1920, 1080, 1920, 1050, ScreenFit::FullScreen, 1.6},    // height decides, panels covered
        {1280, 1024, 1280, 1000, ScreenFit::FullScreen, 1.422},  // width decides, rounded down
        {900, 675, 900, 675, ScreenFit::FullScreen, 1.0},
        {1024, 600, 1024, 600, ScreenFit::FullScreen, 0.888},  // a small screen: fit, not fill
        {1920, 1080, 1920, 1050, ScreenFit::Natural, 1.0},     // room enough: natural size
        {1024, 600, 1024, 600, ScreenFit::Natural, 0.888},
        {1024, 600, 1024, 570, ScreenFit::Natural, 0.844},  // between the panels
        {800, 600, 800, 600, ScreenFit::Natural, 0.888},
        {900, 675, 900, 660, ScreenFit::Natural, 0.977},
        {0, 0, 0, 0, ScreenFit::FullScreen, 1.0},     // no screen known
        {100, 80, 100, 80, ScreenFit::Natural, 1.0},  // absurdly small: left alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.screenW << "x" << c.screenH << " available " << c.availableW << "x" << c.availableH
                     << (c.fit == ScreenFit::FullScreen ? " full" : ""));
        const double scale = sceneScale(c.screenW, c.screenH, c.availableW, c.availableH, c.fit);
        EXPECT_NEAR(scale, c.scale, 1e-9);
        // Whatever the factor, the scene never comes out larger than the space it was given.
        const int w = c.fit == ScreenFit::FullScreen ? c.screenW : c.availableW;
        const int h = c.fit == ScreenFit::FullScreen ? c.screenH : c.availableH;
        if (scale != 1.0) {
            EXPECT_LE(kSceneWidth * scale, w);
            EXPECT_LE(kSceneHeight * scale, h);
        }
    }
}

TEST_F(WindowTest, RoundShapeCutsOnlyTheFourCorners) {
    Window* window = make(definition(900, 675));
    window->load(Modality::NotModal);
    const ScreenRect rect = windowRect(window->nativeHandle());
    // The rectangle is inclusive, so one is added to get the real width: a window spanning 0 to
    // 899 is 900 pixels wide.
    const int w = rect.right - rect.left + 1;
    const int h = rect.bottom - rect.top + 1;
    setRoundRectShape(window->nativeHandle(), 0, 0, w, h, 58, 58);
    const QRegion mask = window->mask();

    struct Probe {
        int x, y;
        bool inside;
    };
    // The pixel (4,4) has its centre about 34.6 from the corner circle's centre at (29,29), beyond
    // the radius of 29, so it is cut. (895,670) is its mirror image, and (870,645) mirrors
    // (29,29), which is inside. The edge midpoints show that the sides reach the window's border.
    constexpr Probe probes[] = {{0, 0, false},    {450, 0, true},  {0, 337, true},   {899, 337, true},
                                {450, 674, true}, {899, 0, false}, {0, 674, false},  {899, 674, false},
                                {4, 4, false},    {29, 29, true},  {870, 645, true}, {895, 670, false}};
    for (const Probe& p : probes) {
        EXPECT_EQ(mask.contains(QPoint(p.x, p.y)), p.inside) << "(" << p.x << "," << p.y << ")";
    }

    // Mirror symmetry, straight edges kept whole, and corners that follow the circle of radius 29.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool in = mask.contains(QPoint(x, y));
            ASSERT_EQ(in, mask.contains(QPoint(w - 1 - x, y))) << x << "," << y;
            ASSERT_EQ(in, mask.contains(QPoint(x, h - 1 - y))) << x << "," << y;
            if (y >= 29 && y < h - 29) {
                ASSERT_TRUE(in) << x << "," << y;
            }
            if (x < 29 && y < 29) {
                // Measures from the centre of the pixel, hence the 0.5. Only distances below 28 or
                // above 30 are judged, because rounding may put pixels on the arc on either side:
                // (9,9) at 27.6 must be inside, (7,7) at 30.4 outside, and (8,8) at 29.0 is left
                // open.
                const double d = std::hypot(29 - (x + 0.5), 29 - (y + 0.5));
                if (d < 28.0) {
                    ASSERT_TRUE(in) << x << "," << y;
                }
                if (d > 30.0) {
                    ASSERT_FALSE(in) << x << "," << y;
                }
            }
        }
    }
}

// The end of the program runs in a child process: it never returns. The child reports through a pipe
// what ran, in which order, and the parent reads the exit status.
int g_reportPipe = -1;
// Uses write rather than stdio, so the text reaches the pipe immediately and does not depend on
// the flushing under test. A failed write ends the child with 99, a code no case expects.
void say(const char* text) {
    if (write(g_reportPipe, text, std::strlen(text)) < 0) _exit(99);
}
// Ends the program with 3 while an end with another code is already under way. The case using it
// expects 3 as the exit status, so the later code wins.
void hookThatEndsAgain() {
    say("hook;");
    endProgram(3);  // a second end from inside the hook must not run the hook again
}

struct Ending {
    std::string report;
    int exitCode;
    std::string output;
};

// Forks, runs the body in the child and gathers its report, standard output and exit status. The
// exit code stays -1 if the pipes cannot be made or the child does not exit normally, for example
// after a signal.
Ending runEnding(void (*body)()) {
    int report[2];
    int output[2];
    if (pipe(report) != 0 || pipe(output) != 0) return {"pipe failed", -1, {}};
    // Empties the stdio buffers before the fork. Otherwise the child would inherit a copy of
    // pending text and flush it into the captured output.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        close(report[0]);
        close(output[0]);
        dup2(output[1], STDOUT_FILENO);
        g_reportPipe = report[1];
        body();
        _exit(98);  // not reached: every body ends the process
    }
    // The parent must give up its own write ends, or the reads below would never see the end of
    // the data and would wait forever.
    close(report[1]);
    close(output[1]);
    auto drain = [](int fd) {
        std::string text;
        char buffer[256];
        ssize_t n;
        while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
        close(fd);
        return text;
    };
    // The initializers run from left to right, so the report is read to its end before the output.
    // Each read ends when the child's write end closes, which also means the child is nearly done
    // when waitpid is called.
    Ending ending{drain(report[0]), -1, drain(output[0])};
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status)) ending.exitCode = WEXITSTATUS(status);
    return ending;
}

TEST(Program, EndingRunsTheHookOnceThenReleasesLibrariesAndFlushes) {
    struct Case {
        const char* name;
        void (*body)();
        const char* report;
        int exitCode;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointers in body.
    // The hooks are set inside the body and therefore exist only in the child.
    const Case cases[] = {
        {"normal end",
         [] {
             setEndOfProgramHook([] { say("hook;"); });
             setLibraryReleaser([] { say("release;"); });
             std::printf("unflushed");
             endProgram(0);
         },
         "hook;release;", 0},
        {"fatal code -1 becomes 255",
         [] {
             setEndOfProgramHook(nullptr);
             setLibraryReleaser([] { say("release;"); });
             std::printf("unflushed");
             // An exit status keeps only the low eight bits, so -1 arrives as 255.
             endProgram(-1);
         },
         "release;", 255},
        {"hook ends again",
         [] {
             setEndOfProgramHook(hookThatEndsAgain);
             setLibraryReleaser([] { say("release;"); });
             std::printf("unflushed");
             endProgram(0);
         },
         "hook;release;", 3},
        {"exitProcess skips both",
         [] {
             setEndOfProgramHook([] { say("hook;"); });
             setLibraryReleaser([] { say("release;"); });
             std::printf("unflushed");
             // Neither callback may run here, yet the buffered text still has to arrive, since the
             // output check applies to this case too.
             exitProcess(-1);
         },
         "", 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Ending ending = runEnding(c.body);
        EXPECT_EQ(ending.report, c.report);
        EXPECT_EQ(ending.exitCode, c.exitCode);
        EXPECT_EQ(ending.output, "unflushed") << "buffered output must reach its file before the end";
    }
}

TEST(Program, RunDirectoryIsTheProgramsDirectoryAndTheCurrentOne) {
    // The kernel's link to the running executable gives the expected directory without going
    // through the code under test.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(runDirectory(), exe.parent_path().string());
    EXPECT_NE(runDirectory().back(), '/');
    EXPECT_EQ(std::filesystem::current_path(), exe.parent_path());

    const std::string temp = testsupport::makeTempDir();
    // The trailing slash must be dropped, so callers can append "/name" to the result. The current
    // directory has to follow the change as well.
    setRunDirectoryForTests(temp + "/");
    EXPECT_EQ(runDirectory(), temp);
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(temp));
    // The run directory and the current directory belong to the whole process, so they are put
    // back for the tests that follow.
    setRunDirectoryForTests(exe.parent_path().string());
}

TEST(Program, SongFaceNamesReachAnInstalledChineseSerifFace) {
    for (const char* name : {"宋体", "SimSun"}) {
        SCOPED_TRACE(name);
        // QFontInfo describes the font that was actually matched, while QFont would only repeat
        // the requested name. That makes the substitution visible for both spellings of the face.
        const QString family = QFontInfo(QFont(QString::fromUtf8(name))).family();
        EXPECT_TRUE(family.startsWith(QStringLiteral("Noto Serif CJK")) ||
                    family.startsWith(QStringLiteral("AR PL UMing")))
            << family.toStdString();
    }
}

}  // namespace
