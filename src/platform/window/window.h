// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "platform/bytes.h"
#include "platform/window/handles.h"

namespace platform {

enum class Modality { NotModal, Modal };
enum class TaskbarButton { Hidden, Shown };
enum class Stacking { Normal, AlwaysOnTop };

// What a window of the catalogue is made from. Every window is borderless and opens centred on the
// screen whatever position it was given; the title only names the window to the window system.
struct WindowDefinition {
    std::string title;
    int width = 0;
    int height = 0;
    TaskbarButton taskbar = TaskbarButton::Shown;
    Stacking stacking = Stacking::Normal;
    int musicPlayCount = 2;  // the definition's initial MusicPlayCount: silent
};

// Messages delivered through a window's procedure chain (see setWindowProc).
constexpr std::uint32_t kMessageDestroy = 2;
constexpr std::uint32_t kMessageTimer = 0x0113;

using WindowProc = std::intptr_t (*)(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// A top-level window. Created hidden with `new`, owned by the platform from then on: it deletes itself
// after a queued close, once its will-be-destroyed event has run. Its client area is the widget itself;
// controls are created as its children.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(const WindowDefinition& definition);
    ~Window() override;

    NativeHandle nativeHandle() const { return m_handle; }

    // Runs inside load(), before the window becomes visible.
    void setCreatedHandler(std::function<void()> handler);
    // Runs when the window is about to be destroyed (the window's own handling of kMessageDestroy).
    void setDestroyedHandler(std::function<void()> handler);

    // Raises the created event, shows the window centred, and returns. Modal: the window is owned by
    // the main window, every other top-level window of the program is disabled, a nested event loop
    // runs until this window has been destroyed, then the others are enabled again and load returns.
    void load(Modality modality);

    // Draws a window that was just shown onto the screen now, waiting (briefly, without user input)
    // for the window system to expose it. For a window that is closed again within the same handler
    // that showed it, such as the splash, which would otherwise never be seen.
    void paintNow();

    // Queues the destruction: the will-be-destroyed event and the deletion happen when the event loop
    // next runs, never inside this call.
    void requestClose();

    // The background music (a Standard MIDI File or a WAV), copied; governed by MusicPlayCount.
    void setBackgroundMusic(Bytes music);

    // 0 loops the music, 1 plays it once, 2 is silent; above 2 counts as 2, below 0 as 0. Writing stops
    // the music if it plays, then 0 or 1 start it again from its beginning.
    void setMusicPlayCount(int value);
    int musicPlayCount() const { return m_musicPlayCount; }

    // 0 normal, 1 centred, 2 minimized, 3 maximized (clamped). Acts at once on a visible window (a
    // minimized window counts as visible); on a hidden window only stores the value. Reads back 2 while
    // minimized, 3 while maximized, else 0.
    void setWindowPlacement(int value);
    int windowPlacement() const;

    // Shows the window over the whole screen (from its load on, and whenever it is brought back from
    // minimized) with its controls kept together at the window's own size in the middle, the rest in
    // the background colour. Controls keep their coordinates: the platform moves them as one.
    void setFullScreen(bool fullScreen);
    bool isFullScreenStage() const;

    // What a full-screen window shows around its controls: a vertical blend through these colours
    // (0xRRGGBB at a fraction of the controls' height), continued flat above and below them. Chosen to
    // carry the picture's own edge colours out to the screen's edges.
    struct BackdropStop {
        double at;
        std::uint32_t rgb;
    };
    void setBackdrop(std::vector<BackdropStop> stops);

    // The colour of the client area wherever no control covers it.
    void setBackgroundColour(const QColor& colour);

    // The window's icon, from the bytes of an icon file.
    void setIconFromFile(Bytes icoFile);

    // Runs when Escape is pressed while the window has the keyboard; without one Escape does nothing.
    void setEscapeHandler(std::function<void()> handler);

    // Asked when the window system wants the window closed (Alt+F4, a window manager's close button):
    // returning false keeps the window. Without one every such request closes the window.
    void setCloseRequestHandler(std::function<bool()> handler);

    // Raises every visible window of the program in the order they were made, so that a modal window
    // stays above its owner, and gives the keyboard to the topmost.
    static void raiseAll();

    // The window the program treats as main: owner of modal windows, and the one whose
    // destruction through the window system ends the event loop's last-window count like any other.
    static Window* mainWindow();
    static void setMainWindow(Window* window);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    // Posts the destruction that requestClose promises.
    void queueDestruction();
    // Keeps every control at its own coordinates plus the offset that centres the controls' area.
    void placeStage();
    void showOverScreen();
    void showOverMenu();
    friend struct WindowAccess;
    struct Impl;
    std::unique_ptr<Impl> d;
    NativeHandle m_handle = 0;
    int m_musicPlayCount = 2;
};

// The window procedure chain. Every window starts with the platform's own procedure, which runs the
// window's will-be-destroyed event on kMessageDestroy and ignores the rest. setWindowProc installs a
// replacement and returns the previous procedure; callWindowProc hands a message to a procedure;
// sendMessage delivers a message to the window's current procedure synchronously.
WindowProc setWindowProc(NativeHandle window, WindowProc procedure);
std::intptr_t callWindowProc(WindowProc procedure, NativeHandle window, std::uint32_t message,
                             std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t sendMessage(NativeHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);
// Posts a message to be delivered from the event loop.
void postMessage(NativeHandle window, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);

// The same number for the same text, for the life of the process, in the range 0xC000-0xFFFF.
// 0 on failure.
std::uint32_t registerWindowMessage(const char* text);

// Timers delivered on the UI thread. `procedure` is called with (window, kMessageTimer, id, time).
// Setting an id that runs again restarts its period.
using TimerProc = void (*)(NativeHandle window, std::uint32_t message, std::uintptr_t id, std::uint32_t time);
bool setTimer(NativeHandle window, std::uintptr_t id, std::uint32_t periodMs, TimerProc procedure);
bool killTimer(NativeHandle window, std::uintptr_t id);

}  // namespace platform
