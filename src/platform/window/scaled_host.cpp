// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/scaled_host.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace platform {

QSize scaledSize(QSize natural, double factor) {
    const auto scale = [factor](int length) {
        return std::max(1, static_cast<int>(std::lround(length * factor)));
    };
    return {scale(natural.width()), scale(natural.height())};
}

QRegion scaledRegion(const QRegion& region, QSizeF scale) {
    QRegion scaled;
    for (const QRect& rect : region) {
        const int left = static_cast<int>(std::lround(rect.x() * scale.width()));
        const int right = static_cast<int>(std::lround((rect.x() + rect.width()) * scale.width()));
        const int top = static_cast<int>(std::lround(rect.y() * scale.height()));
        const int bottom = static_cast<int>(std::lround((rect.y() + rect.height()) * scale.height()));
        // A sliver thinner than half a pixel disappears, as it would at the scaled size.
        if (right > left && bottom > top) scaled += QRect(left, top, right - left, bottom - top);
    }
    return scaled;
}

QPoint presenterPosition(const QRect& natural, QSize presenter, const QRect& area) {
    int x = natural.x() + (natural.width() - presenter.width()) / 2;
    int y = natural.y() + (natural.height() - presenter.height()) / 2;
    if (!area.isEmpty()) {
        if (presenter.width() <= area.width())
            x = std::clamp(x, area.left(), area.left() + area.width() - presenter.width());
        if (presenter.height() <= area.height())
            y = std::clamp(y, area.top(), area.top() + area.height() - presenter.height());
    }
    return {x, y};
}

namespace {

// What the window system sees of a hosted window: a frameless (or, for a decorated window, decorated)
// top-level view of the scaled size whose scene holds the window through a proxy.
class Presenter : public QGraphicsView {
public:
    Presenter(QWidget* hosted, double factor) : m_hosted(hosted), m_factor(factor) {
        setScene(&m_scene);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // The hosted window paints all of itself: nothing of the view's own background may show.
        setBackgroundBrush(Qt::NoBrush);
        viewport()->setAutoFillBackground(false);
        setAttribute(Qt::WA_DeleteOnClose, false);

        // The hosted window's child windows get presenters of their own, and its popups stay
        // native; without this the toolkit would pull them into this scene. Only the toolkit reads
        // this flag, so the window system is not told.
        hosted->overrideWindowFlags(hosted->windowFlags() | Qt::BypassGraphicsProxyWidget);
        m_proxy = new QGraphicsProxyWidget(nullptr, Qt::WindowFlags());
        m_scene.addItem(m_proxy);
        m_proxy->setFocusPolicy(Qt::StrongFocus);
        m_proxy->setWidget(hosted);
        connect(m_proxy, &QGraphicsWidget::geometryChanged, this,
                [this] { setSceneRect(m_proxy->geometry()); });
        setSceneRect(m_proxy->geometry());

        setWindowFlags(presenterFlags(hosted->windowFlags()));
        setWindowTitle(hosted->windowTitle());
        setWindowIcon(hosted->windowIcon());
        setAttribute(Qt::WA_ShowWithoutActivating, hosted->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    ~Presenter() override {
        // A presenter that goes first (the toolkit's own teardown) leaves its window alive: the proxy
        // would delete it, and the program may hold it on the stack.
        if (m_proxy && m_proxy->widget()) m_proxy->setWidget(nullptr);
    }

    QWidget* hosted() const { return m_hosted; }

    // The hosted window is being shown: so is its presenter, in the same state, above its owner.
    void present() {
        if (!m_hosted) return;
        if (!isVisible()) {
            setWindowModality(m_hosted->windowModality());
            create();
            // Modal blocking and the window manager's stacking follow the owner.
            if (windowHandle()) windowHandle()->setTransientParent(ownerWindow());
        }
        follow();
        followMask();
        const Qt::WindowStates states = m_hosted->windowState() & ~Qt::WindowActive;
        {
            const Syncing syncing(m_syncing);
            setWindowState(states);
            setVisible(true);
        }
        if (!(states & Qt::WindowMinimized) && !testAttribute(Qt::WA_ShowWithoutActivating)) {
            raise();
            activateWindow();
        }
        takeKeyboard();
    }

    // Keys go to the view, from the view to the scene's focus item, the proxy, and on to the hosted
    // window's focus widget (or the window itself), as they would reach a native window.
    void takeKeyboard() {
        if (!m_proxy) return;
        if (!hasFocus()) setFocus(Qt::ActiveWindowFocusReason);
        if (m_scene.focusItem() != m_proxy.data())
            m_scene.setFocusItem(m_proxy.data(), Qt::ActiveWindowFocusReason);
    }

    // Size, scale and place follow the hosted window's natural geometry.
    void follow() {
        if (!m_hosted) return;
        const bool fullScreen = m_hosted->windowState() & Qt::WindowFullScreen;
        QScreen* screen = m_hosted->screen() ? m_hosted->screen() : QGuiApplication::primaryScreen();
        QSize natural = m_hosted->size();
        if (fullScreen && screen) {
            // Over the whole screen the window's natural size is the screen's at the natural scale,
            // so that its picture, scaled, covers the screen.
            const QSize wanted(static_cast<int>(std::ceil(screen->geometry().width() / m_factor)),
                               static_cast<int>(std::ceil(screen->geometry().height() / m_factor)));
            if (natural != wanted && !m_resizing) {
                const Syncing resizing(m_resizing);
                m_hosted->resize(wanted);
                natural = m_hosted->size();
            }
        }
        const QSize size = fullScreen && screen ? screen->geometry().size() : scaledSize(natural, m_factor);
        if (natural.isEmpty()) return;
        setTransform(QTransform::fromScale(static_cast<double>(size.width()) / natural.width(),
                                           static_cast<double>(size.height()) / natural.height()));
        if (this->size() != size) setFixedSize(size);
        if (fullScreen && screen) {
            if (!isVisible()) setGeometry(screen->geometry());
            return;
        }
        if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
        const QRect area = screen ? screen->availableGeometry() : QRect();
        const QPoint place = presenterPosition(m_hosted->frameGeometry(), frameGeometry().size(), area);
        if (frameGeometry().topLeft() != place) move(place);
    }

    // The program shapes its windows (rounded corners); the presenter carries the shape, scaled.
    void followMask() {
        if (!m_hosted) return;
        const QRegion mask = m_hosted->mask();
        if (mask == m_naturalMask && m_maskKnown) return;
        m_naturalMask = mask;
        m_maskKnown = true;
        const QTransform scale = transform();
        if (mask.isEmpty()) {
            clearMask();
        } else {
            setMask(scaledRegion(mask, QSizeF(scale.m11(), scale.m22())));
        }
    }

    // The hosted window changed state (full screen, brought back): so does the presenter. The other way
    // round nothing is copied: a minimized state set on the hosted window would make the toolkit map its
    // hidden native window when it is restored, so its state is read through presenterOf.
    void followState() {
        if (!m_hosted || m_syncing) return;
        const Qt::WindowStates wanted = m_hosted->windowState() & ~Qt::WindowActive;
        if ((windowState() & ~Qt::WindowActive) == wanted) return;
        const Syncing syncing(m_syncing);
        if (!isVisible()) {
            setWindowState(wanted);
            return;
        }
        if (wanted & Qt::WindowMinimized) {
            showMinimized();
        } else if (wanted & Qt::WindowFullScreen) {
            follow();
            showFullScreen();
        } else if (wanted & Qt::WindowMaximized) {
            showMaximized();
        } else {
            showNormal();
            follow();
        }
    }

    // The pointer's shape is the hosted control's under it; an animated pointer changes without any
    // pointer move, which the proxy alone would only notice at the next one.
    void followCursor() {
        if (!m_hosted || !m_proxy || !underMouse()) return;
        const QPointF scenePoint = mapToScene(viewport()->mapFromGlobal(QCursor::pos()));
        const QPoint local = m_proxy->mapFromScene(scenePoint).toPoint();
        QWidget* under = m_hosted->childAt(local);
        if (!under) under = m_hosted;
        while (under && under != m_hosted && !under->testAttribute(Qt::WA_SetCursor))
            under = under->parentWidget();
        if (under && under->testAttribute(Qt::WA_SetCursor)) {
            m_proxy->setCursor(under->cursor());
        } else {
            m_proxy->unsetCursor();
        }
    }

protected:
    void closeEvent(QCloseEvent* event) override {
        // The window system's close request belongs to the hosted window, which decides.
        event->ignore();
        if (m_hosted) m_hosted->close();
    }

    bool event(QEvent* event) override {
        const bool handled = QGraphicsView::event(event);
        if (event->type() == QEvent::WindowActivate) takeKeyboard();
        return handled;
    }

private:
    struct Syncing {
        explicit Syncing(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
        ~Syncing() { m_flag = m_was; }
        bool& m_flag;
        bool m_was;
    };

    static Qt::WindowFlags presenterFlags(Qt::WindowFlags hosted) {
        Qt::WindowFlags flags = hosted & ~Qt::BypassGraphicsProxyWidget;
        if (!(flags & Qt::Window)) flags |= Qt::Window;
        return flags;
    }

    QWindow* ownerWindow() const;

    QPointer<QWidget> m_hosted;
    double m_factor;
    QGraphicsScene m_scene;
    // The proxy deletes itself when the hosted window is destroyed.
    QPointer<QGraphicsProxyWidget> m_proxy;
    QRegion m_naturalMask;
    bool m_maskKnown = false;
    bool m_syncing = false;
    bool m_resizing = false;
};

class ScaledHosting : public QObject {
public:
    explicit ScaledHosting(double factor) : QObject(qApp), m_factor(factor) {}

    Presenter* presenterFor(const QWidget* widget) const {
        auto it = m_presenters.find(widget);
        return it == m_presenters.end() ? nullptr : it->second.data();
    }

    // The presenter whose hosted window has `window` as its own (never shown) native window.
    QWindow* presentedWindow(QWindow* window) const {
        for (const auto& [hosted, presenter] : m_presenters) {
            if (presenter && hosted->windowHandle() == window) {
                presenter->winId();
                return presenter->windowHandle();
            }
        }
        return window;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::WindowStateChange:
            case QEvent::ZOrderChange:
            case QEvent::WindowTitleChange:
            case QEvent::WindowIconChange:
            case QEvent::Paint:
            case QEvent::CursorChange:
                break;
            default:
                return false;
        }
        if (!watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // A window being minimized or brought back gets spontaneous hide and show events; its
        // presenter follows the state change instead, and a native window stays native.
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && event->spontaneous())
            return false;
        if (event->type() == QEvent::CursorChange) {
            if (Presenter* presenter = presenterFor(widget->window())) presenter->followCursor();
            return false;
        }
        if (!widget->isWindow()) return false;
        Presenter* presenter = presenterFor(widget);
        if (!presenter) {
            if (event->type() == QEvent::Show && hostable(widget)) host(widget)->present();
            return false;
        }
        switch (event->type()) {
            case QEvent::Show:
                presenter->present();
                break;
            case QEvent::Hide:
                presenter->hide();
                break;
            case QEvent::Move:
            case QEvent::Resize:
                presenter->follow();
                presenter->followMask();
                break;
            case QEvent::WindowStateChange:
                presenter->followState();
                break;
            case QEvent::ZOrderChange:
                if (presenter->isVisible()) presenter->raise();
                break;
            case QEvent::WindowTitleChange:
                presenter->setWindowTitle(widget->windowTitle());
                break;
            case QEvent::WindowIconChange:
                presenter->setWindowIcon(widget->windowIcon());
                break;
            case QEvent::Paint:
                // Shapes are set without any event of their own; they are caught at the next paint.
                presenter->followMask();
                break;
            default:
                break;
        }
        return false;
    }

private:
    bool hostable(QWidget* widget) const {
        switch (widget->windowType()) {
            case Qt::Popup:
            case Qt::ToolTip:
            case Qt::Desktop:
                return false;
            default:
                break;
        }
        // Windows the window manager never manages (a tray icon's embedded window) and windows that
        // asked to stay out of any scene keep their own.
        if (widget->windowFlags() & (Qt::BypassWindowManagerHint | Qt::BypassGraphicsProxyWidget))
            return false;
        if (widget->testAttribute(Qt::WA_DontShowOnScreen) || widget->graphicsProxyWidget()) return false;
        if (dynamic_cast<Presenter*>(widget) || widget->inherits("QSystemTrayIconSys")) return false;
        return true;
    }

    Presenter* host(QWidget* widget) {
        auto* presenter = new Presenter(widget, m_factor);
        m_presenters[widget] = presenter;
        // The proxy lets go of a window being destroyed before this runs; the presenter then goes.
        connect(widget, &QObject::destroyed, this, [this, widget] {
            auto it = m_presenters.find(widget);
            if (it == m_presenters.end()) return;
            QPointer<Presenter> gone = it->second;
            m_presenters.erase(it);
            if (gone) {
                gone->hide();
                gone->deleteLater();
            }
        });
        return presenter;
    }

    double m_factor;
    std::unordered_map<const QWidget*, QPointer<Presenter>> m_presenters;
};

ScaledHosting* g_hosting = nullptr;

QWindow* Presenter::ownerWindow() const {
    // The program owns a window through its native window's transient parent; the toolkit does the
    // same for a window with a parent widget. Either owner may itself be hosted.
    QWindow* native = m_hosted->windowHandle();
    QWindow* owner = native ? native->transientParent() : nullptr;
    if (!owner && m_hosted->parentWidget()) {
        QWidget* top = presenterOf(m_hosted->parentWidget()->window());
        if (!top->windowHandle()) top->winId();
        owner = top->windowHandle();
    }
    if (owner && g_hosting) owner = g_hosting->presentedWindow(owner);
    return owner == windowHandle() ? nullptr : owner;
}

}  // namespace

void installScaledHosting(double factor) {
    if (g_hosting || !qApp || !(factor > 0.0 && factor < 1.0)) return;
    g_hosting = new ScaledHosting(factor);
    qApp->installEventFilter(g_hosting);
}

QWidget* presenterOf(QWidget* window) {
    if (!window || !g_hosting) return window;
    Presenter* presenter = g_hosting->presenterFor(window);
    return presenter ? presenter : window;
}

}  // namespace platform
