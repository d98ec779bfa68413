// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/window.h"

#include <vector>

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "platform/sound/sound.h"
#include "platform/window/core_internal.h"
#include "platform/window/scaled_host.h"

namespace platform {

namespace {

QPointer<Window> g_mainWindow;
std::vector<Window*> g_windows;  // every live Window, in creation order

// A modal load runs its loop inside some window's event handler. A window destroyed meanwhile is
// gone for the program at once, but its object is only deleted once every modal loop has returned, so
// that no handler still on the stack returns into a deleted widget.
int g_modalDepth = 0;
std::vector<QPointer<Window>> g_awaitingDeletion;

void deleteOrDefer(Window* window) {
    if (g_modalDepth > 0) {
        g_awaitingDeletion.emplace_back(window);
        return;
    }
    delete window;
}

// paintNow runs queued events while it waits for the window system. A close requested meanwhile (a
// quick Alt+F4 on the splash) waits until that wait is over: the code around paintNow goes on using
// its windows, and none of them may be deleted under it.
int g_exposeWaitDepth = 0;
std::vector<QPointer<Window>> g_closesAfterWait;

// Runs from the event loop, after the handler that ran the outermost modal load has returned.
void deleteDeferred() {
    QMetaObject::invokeMethod(
        qApp,
        [] {
            if (g_modalDepth > 0) return;
            auto pending = std::move(g_awaitingDeletion);
            g_awaitingDeletion.clear();
            for (auto& window : pending) delete window.data();
        },
        Qt::QueuedConnection);
}

Qt::WindowFlags flagsFor(const WindowDefinition& definition) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    // A tool window keeps the window off the taskbar; it stays an ordinary top-level window otherwise.
    if (definition.taskbar == TaskbarButton::Hidden) flags |= Qt::Tool;
    if (definition.stacking == Stacking::AlwaysOnTop) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

bool mainWindowCoversScreen();

// A Wayland compositor places every window itself and tells the program nothing of where: a window
// cannot be centred over the main window, and weston, for one, cascades them beside it.
bool compositorPlacesWindows() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Where windows are centred: the part of the screen panels leave free, or the whole screen while the
// main window covers it, so that a window of the scene's size lies exactly over the scene.
QRect screenArea(const QWidget* widget) {
    QScreen* screen = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    if (!screen) return {};
    return mainWindowCoversScreen() ? screen->geometry() : screen->availableGeometry();
}

// The offset a control has been moved by, kept on the control itself.
constexpr char kStageOffsetProperty[] = "kalindoStageOffset";

}  // namespace

// Some window managers report a placed tool window at (0,0) while it stands where it was asked to be,
// and every later mapping to the screen (tooltips, the window rectangle) would follow that report. For
// a short while after showing, a report that contradicts the requested place is answered by asking for
// that place again, which makes the window manager report the true position.
class PlacementGuard : public QObject {
public:
    using QObject::QObject;
    void expect(QPoint position) {
        m_expected = position;
        m_corrections = 0;
        m_since.start();
    }
    void release() { m_since.invalidate(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Move || !m_since.isValid()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (m_since.elapsed() > 3000 || m_corrections >= 3 || window->isMinimized() ||
            window->isMaximized()) {
            return false;
        }
        if (window->pos() != m_expected) {
            ++m_corrections;
            const QPoint target = m_expected;
            QTimer::singleShot(0, window, [window, target] { window->move(target); });
        }
        return false;
    }

private:
    QPoint m_expected;
    int m_corrections = 0;
    QElapsedTimer m_since;
};

constexpr int kMaxWaitForExposeMs = 500;

struct Window::Impl {
    PlacementGuard guard;
    std::function<void()> created;
    std::function<void()> destroyed;
    std::function<void()> escape;
    std::function<bool()> closeRequest;
    ByteVector music;
    bool musicStarted = false;
    int placement = 1;
    bool closeQueued = false;
    bool destroying = false;
    bool fullScreen = false;
    // Shown over the main window where the compositor places windows: the whole free part of the
    // screen (maximized), or the whole screen while the main window covers it, with the stage centred
    // on the backdrop, so that it covers the menu wherever the compositor put either window.
    bool coversMenu = false;
    QSize stageSize;
    QPoint stageOffset;
    std::vector<BackdropStop> backdrop;
    QEventLoop* modalLoop = nullptr;  // the loop of this window's modal load, while it runs

    void centre(Window* window) {
        const QRect area = screenArea(window);
        if (area.isEmpty()) return;
        const QSize size = window->frameGeometry().size();
        const QPoint topLeft(area.x() + (area.width() - size.width()) / 2,
                             area.y() + (area.height() - size.height()) / 2);
        if (window->frameGeometry().topLeft() != topLeft) window->move(topLeft);
        if (window->isVisible()) {
            guard.expect(topLeft);
        } else {
            guard.release();
        }
    }
};

Window::Window(const WindowDefinition& definition)
    : QWidget(nullptr, flagsFor(definition)), d(std::make_unique<Impl>()) {
    setWindowTitle(QString::fromStdString(definition.title));
    resize(definition.width, definition.height);
    d->stageSize = QSize(definition.width, definition.height);
    m_musicPlayCount = std::clamp(definition.musicPlayCount, 0, 2);
    installEventFilter(&d->guard);
    m_handle = registerHandle(this);
    core::installDefaultWindowProc(m_handle);
    core::windowCreated();
    g_windows.push_back(this);
    d->centre(this);
}

Window::~Window() {
    // A window deleted without a queued close still leaves the count and the registry consistent.
    if (!d->destroying) {
        d->destroying = true;
        core::forgetWindow(m_handle);
        unregisterHandle(m_handle);
        core::windowDestroyed();
    }
    std::erase(g_windows, this);
}

void Window::setCreatedHandler(std::function<void()> handler) { d->created = std::move(handler); }

void Window::setDestroyedHandler(std::function<void()> handler) { d->destroyed = std::move(handler); }

void Window::setEscapeHandler(std::function<void()> handler) { d->escape = std::move(handler); }

void Window::setCloseRequestHandler(std::function<bool()> handler) { d->closeRequest = std::move(handler); }

void Window::raiseAll() {
    Window* top = nullptr;
    for (Window* window : g_windows) {
        if (!window->isVisible() || window->d->destroying) continue;
        window->raise();
        top = window;
    }
    if (top) presenterOf(top)->activateWindow();
}

void Window::load(Modality modality) {
    QPointer<Window> self(this);
    if (d->created) d->created();
    if (!self || d->destroying) return;

    std::vector<QPointer<Window>> disabled;
    if (modality == Modality::Modal) {
        Window* owner = mainWindow();
        if (owner && owner != this) {
            // Owned, not parented: a child widget would be disabled together with its owner.
            create();
            owner->create();
            if (windowHandle() && owner->windowHandle())
                windowHandle()->setTransientParent(owner->windowHandle());
            d->coversMenu = compositorPlacesWindows() && presenterOf(this) == this;
        }
        for (Window* other : g_windows) {
            if (other == this || !other->isEnabled()) continue;
            other->setEnabled(false);
            disabled.emplace_back(other);
        }
    }

    switch (d->placement) {
        case 2:
            showMinimized();
            break;
        case 3:
            showMaximized();
            break;
        default:
            if (d->fullScreen) {
                showOverScreen();
                break;
            }
            if (d->coversMenu) {
                showOverMenu();
                break;
            }
            d->centre(this);
            show();
            d->centre(this);  // now visible: holds the place against a window manager's other idea
            break;
    }

    if (modality == Modality::Modal) {
        if (self && !d->destroying) {
            // The keyboard goes to the new window, so Escape reaches it even where no window manager
            // hands out the focus.
            presenterOf(this)->activateWindow();
            QEventLoop loop;
            connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
            d->modalLoop = &loop;
            ++g_modalDepth;
            loop.exec(QEventLoop::DialogExec);
            if (self) d->modalLoop = nullptr;
            if (--g_modalDepth == 0) deleteDeferred();
        }
        for (auto& other : disabled) {
            if (other) other->setEnabled(true);
        }
        if (Window* owner = mainWindow(); owner && owner->isVisible()) presenterOf(owner)->activateWindow();
    } else {
        presenterOf(this)->activateWindow();
    }
}

void Window::paintNow() {
    if (!isVisible()) return;
    QWindow* native = presenterOf(this)->windowHandle();
    // Qt's offscreen platform has no screen that could expose the window.
    if (native && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        QElapsedTimer waited;
        waited.start();
        ++g_exposeWaitDepth;
        while (!native->isExposed() && waited.elapsed() < kMaxWaitForExposeMs)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        if (--g_exposeWaitDepth == 0) {
            auto postponed = std::move(g_closesAfterWait);
            g_closesAfterWait.clear();
            for (auto& window : postponed) {
                if (window) window->queueDestruction();
            }
        }
    }
    repaint();
}

void Window::setBackgroundColour(const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    setAutoFillBackground(true);
}

void Window::requestClose() {
    if (d->closeQueued || d->destroying) return;
    d->closeQueued = true;
    queueDestruction();
}

void Window::queueDestruction() {
    QPointer<Window> self(this);
    QMetaObject::invokeMethod(
        qApp,
        [self] {
            if (!self || self->d->destroying) return;
            if (g_exposeWaitDepth > 0) {
                g_closesAfterWait.push_back(self);
                return;
            }
            Window* window = self.data();
            const NativeHandle handle = window->m_handle;
            sendMessage(handle, kMessageDestroy, 0, 0);
            if (!self) return;
            window->d->destroying = true;
            if (window->d->musicStarted) soundOutput().stopMusic();
            window->hide();
            core::forgetWindow(handle);
            unregisterHandle(handle);
            core::windowDestroyed();
            if (window->d->modalLoop) window->d->modalLoop->quit();
            deleteOrDefer(window);
        },
        Qt::QueuedConnection);
}

void Window::setBackgroundMusic(Bytes music) { d->music.assign(music.begin(), music.end()); }

void Window::setMusicPlayCount(int value) {
    m_musicPlayCount = std::clamp(value, 0, 2);
    if (d->music.empty()) return;
    soundOutput().stopMusic();
    d->musicStarted = false;
    if (m_musicPlayCount == 2) return;
    soundOutput().playMusic(d->music, m_musicPlayCount == 0 ? -1 : 1);
    d->musicStarted = true;
}

void Window::setWindowPlacement(int value) {
    d->placement = std::clamp(value, 0, 3);
    if (!isVisible() && !isMinimized()) return;
    if (d->fullScreen && d->placement <= 1) {
        showOverScreen();
        return;
    }
    if (d->coversMenu && d->placement <= 1) {
        showOverMenu();
        return;
    }
    // A window drawn through a presenter is minimized and restored as its presenter: its own native
    // window must never be mapped.
    if (QWidget* shown = presenterOf(this); shown != this) {
        switch (d->placement) {
            case 2:
                shown->showMinimized();
                break;
            case 3:
                shown->showMaximized();
                break;
            default:
                shown->showNormal();
                break;
        }
        return;
    }
    switch (d->placement) {
        case 0:
            showNormal();
            break;
        case 1:
            if (isMinimized() || isMaximized()) showNormal();
            d->centre(this);
            break;
        case 2:
            showMinimized();
            break;
        case 3:
            showMaximized();
            break;
    }
}

int Window::windowPlacement() const {
    const QWidget* shown = presenterOf(const_cast<Window*>(this));
    if (shown->isMinimized()) return 2;
    if (shown->isMaximized()) return 3;
    return 0;
}

void Window::setFullScreen(bool fullScreen) {
    d->fullScreen = fullScreen;
    if (isVisible() && !isMinimized()) {
        if (fullScreen) {
            showOverScreen();
        } else {
            showNormal();
            resize(d->stageSize);
            d->centre(this);
        }
    }
    placeStage();
}

bool Window::isFullScreenStage() const { return d->fullScreen; }

void Window::showOverScreen() {
    if (QWidget* shown = presenterOf(this); shown != this) {
        // Drawn through a presenter, the window takes the state (the presenter sizes it to the screen
        // at the drawing scale) and the presenter covers the screen.
        setWindowState(Qt::WindowFullScreen);
        shown->showFullScreen();
        placeStage();
        return;
    }
    // Without a window manager nobody else would give the window the screen's size.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (screen) setGeometry(screen->geometry());
    showFullScreen();
    placeStage();
}

void Window::showOverMenu() {
    if (mainWindowCoversScreen()) {
        showOverScreen();
        return;
    }
    showMaximized();
    placeStage();
}

void Window::setBackdrop(std::vector<BackdropStop> stops) {
    d->backdrop = std::move(stops);
    update();
}

void Window::paintEvent(QPaintEvent* event) {
    // A window over the menu without a backdrop of its own continues the menu's.
    const Window* main = g_mainWindow.data();
    const std::vector<BackdropStop>& backdrop =
        d->backdrop.empty() && d->coversMenu && main ? main->d->backdrop : d->backdrop;
    if (!(d->fullScreen || d->coversMenu) || backdrop.empty()) {
        QWidget::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const int top = d->stageOffset.y();
    QLinearGradient blend(0, top, 0, top + d->stageSize.height());
    for (const BackdropStop& stop : backdrop) blend.setColorAt(stop.at, QColor::fromRgb(stop.rgb));
    blend.setSpread(QGradient::PadSpread);
    painter.fillRect(event->rect(), blend);
    // A soft shadow where the bands meet the controls' area, so the picture reads as laid on top. A band
    // that falls outside the window is clipped away.
    const QRect stage(d->stageOffset, d->stageSize);
    constexpr int kShadow = 14;
    const struct {
        QRect band;
        QPointF from, to;
    } shadows[] = {
        {QRect(stage.left() - kShadow, stage.top(), kShadow, stage.height()),
         {qreal(stage.left()), 0},
         {qreal(stage.left() - kShadow), 0}},
        {QRect(stage.right() + 1, stage.top(), kShadow, stage.height()),
         {qreal(stage.right() + 1), 0},
         {qreal(stage.right() + 1 + kShadow), 0}},
        {QRect(stage.left(), stage.top() - kShadow, stage.width(), kShadow),
         {0, qreal(stage.top())},
         {0, qreal(stage.top() - kShadow)}},
        {QRect(stage.left(), stage.bottom() + 1, stage.width(), kShadow),
         {0, qreal(stage.bottom() + 1)},
         {0, qreal(stage.bottom() + 1 + kShadow)}},
    };
    for (const auto& shadow : shadows) {
        QLinearGradient fade(shadow.from, shadow.to);
        fade.setColorAt(0, QColor(0, 0, 0, 70));
        fade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(shadow.band, fade);
    }
}

void Window::placeStage() {
    QPoint offset;
    if (d->fullScreen || d->coversMenu) {
        offset = QPoint(std::max(0, (width() - d->stageSize.width()) / 2),
                        std::max(0, (height() - d->stageSize.height()) / 2));
    }
    d->stageOffset = offset;
    for (QObject* object : children()) {
        auto* control = qobject_cast<QWidget*>(object);
        if (!control || control->isWindow()) continue;
        const QPoint placed = control->property(kStageOffsetProperty).toPoint();
        if (placed == offset) continue;
        control->move(control->pos() + offset - placed);
        control->setProperty(kStageOffsetProperty, offset);
    }
}

void Window::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStage();
}

bool Window::event(QEvent* event) {
    // A control made after the window took the screen joins the others where they stand.
    if (event->type() == QEvent::ChildPolished && d && (d->fullScreen || d->coversMenu)) placeStage();
    return QWidget::event(event);
}

void Window::setIconFromFile(Bytes icoFile) {
    QPixmap pixmap;
    if (!icoFile.empty() && pixmap.loadFromData(icoFile.data(), static_cast<uint>(icoFile.size()))) {
        setWindowIcon(QIcon(pixmap));
    }
}

Window* Window::mainWindow() { return g_mainWindow.data(); }

namespace {

bool mainWindowCoversScreen() {
    Window* main = g_mainWindow.data();
    return main && main->isFullScreenStage() && main->isVisible() && !main->isMinimized();
}

}  // namespace

void Window::setMainWindow(Window* window) { g_mainWindow = window; }

void Window::closeEvent(QCloseEvent* event) {
    // The window system asks; the platform decides: the close takes the same queued path as
    // requestClose, so the will-be-destroyed event runs through the procedure chain.
    event->ignore();
    if (d->closeRequest && !d->destroying) {
        auto ask = d->closeRequest;  // a copy: the handler may run a modal window of its own
        QPointer<Window> self(this);
        if (!ask() || !self) return;
    }
    requestClose();
}

void Window::changeEvent(QEvent* event) { QWidget::changeEvent(event); }

void Window::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && d->escape && !d->destroying) {
        // A copy: the handler may close the window and so replace itself.
        auto handler = d->escape;
        handler();
        return;
    }
    QWidget::keyPressEvent(event);
}

struct WindowAccess {
    static const std::function<void()>& destroyedHandler(Window* window) { return window->d->destroyed; }
};

namespace core {

std::intptr_t defaultWindowProc(NativeHandle window, std::uint32_t message, std::uintptr_t, std::intptr_t) {
    if (message != kMessageDestroy) return 0;
    auto* target = qobject_cast<Window*>(widgetForHandle(window));
    if (!target) return 0;
    // A copy, because the handler may replace itself while it runs.
    if (auto handler = WindowAccess::destroyedHandler(target)) handler();
    return 0;
}

}  // namespace core

}  // namespace platform
