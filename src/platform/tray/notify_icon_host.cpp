// SPDX-License-Identifier: GPL-3.0-or-later
// Which tray host shows the icons, and desktop notifications for the balloons of a StatusNotifierItem
// host (Qt's own notifications there cannot be taken back).
#include <map>
#include <optional>

#include <xcb/xcb.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QVariantMap>

#include "platform/tray/notify_icon_internal.h"

namespace platform::notify {

namespace {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kNotificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");

// A panel that owns the watcher's name may hang; it is given this long to answer, on the UI thread.
constexpr int kWatcherAnswerMs = 300;

enum class WatcherAnswer { Host, NoHost, Silent };

WatcherAnswer askWatcher() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The bus itself answers these: its daemon does not hang with a panel.
    if (!bus.isConnected() || !bus.interface()) return WatcherAnswer::NoHost;
    if (!bus.interface()->isServiceRegistered(kWatcherService)) return WatcherAnswer::NoHost;
    // A watcher alone shows nothing: some host must have registered with it. One plain property read,
    // with a short time-out (no introspection, whose default wait is 25 seconds).
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherAnswerMs);
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const QDBusError::ErrorType error = QDBusError(reply).type();
        return error == QDBusError::NoReply || error == QDBusError::Timeout || error == QDBusError::TimedOut
                   ? WatcherAnswer::Silent
                   : WatcherAnswer::NoHost;
    }
    const QVariant value = reply.arguments().value(0);
    const bool host =
        value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant().toBool() : value.toBool();
    return host ? WatcherAnswer::Host : WatcherAnswer::NoHost;
}

WatcherAnswer watcherAnswer() {
    static const WatcherAnswer answer = QCoreApplication::instance() ? askWatcher() : WatcherAnswer::NoHost;
    return answer;
}

// The screen number of $DISPLAY (":0.1" is screen 1); the tray selection is per screen.
int displayScreenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int colon = display.lastIndexOf(':');
    const int dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? 0 : display.mid(dot + 1).toInt();
}

std::uint64_t xembedTrayOwner() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return QSystemTrayIcon::isSystemTrayAvailable() ? 1 : 0;
    static xcb_atom_t selection = XCB_ATOM_NONE;
    if (selection == XCB_ATOM_NONE) {
        const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(displayScreenNumber());
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
            nullptr);
        if (!atom) return 0;
        selection = atom->atom;
        free(atom);
    }
    xcb_get_selection_owner_reply_t* reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    if (!reply) return 0;
    const std::uint64_t owner = reply->owner;
    free(reply);
    return owner;
}

struct Notification {
    std::uint32_t id = 0;
    bool closeWanted = false;
};

std::map<IconKey, Notification>& notifications() {
    static std::map<IconKey, Notification> table;
    return table;
}

void sendClose(std::uint32_t id) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath, kNotificationsService,
                                       QStringLiteral("CloseNotification"));
    call << id;
    QDBusConnection::sessionBus().asyncCall(call);
}

}  // namespace

bool usesStatusNotifierHost() { return watcherAnswer() == WatcherAnswer::Host; }

bool statusNotifierWatcherSilent() { return watcherAnswer() == WatcherAnswer::Silent; }

std::uint64_t trayHostIdentity() {
    if (usesStatusNotifierHost()) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.interface()) return 0;
        const QString owner = bus.interface()->serviceOwner(kWatcherService).value();
        return owner.isEmpty() ? 0 : qHash(owner) | (std::uint64_t{1} << 32);
    }
    return xembedTrayOwner();
}

void showNotification(const IconKey& icon, const QString& title, const QString& text, int timeoutMs) {
    Notification& shown = notifications()[icon];
    shown.closeWanted = false;
    QDBusMessage call = QDBusMessage::createMethodCall(kNotificationsService, kNotificationsPath,
                                                       kNotificationsService, QStringLiteral("Notify"));
    call << QCoreApplication::applicationName() << shown.id << QString() << title << text << QStringList()
         << QVariantMap() << timeoutMs;
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [icon](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        QDBusPendingReply<std::uint32_t> reply = *finished;
        if (reply.isError()) return;
        auto it = notifications().find(icon);
        if (it == notifications().end()) {
            // The icon went away while the notification was on its way.
            sendClose(reply.value());
            return;
        }
        it->second.id = reply.value();
        if (it->second.closeWanted) sendClose(it->second.id);
    });
}

void closeNotification(const IconKey& icon) {
    auto it = notifications().find(icon);
    if (it == notifications().end()) return;
    it->second.closeWanted = true;
    if (it->second.id != 0) sendClose(it->second.id);
}

}  // namespace platform::notify
