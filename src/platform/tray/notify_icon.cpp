// SPDX-License-Identifier: GPL-3.0-or-later
// The notification-area service on top of QSystemTrayIcon. Qt docks the icon into an XEmbed tray or
// registers it with a StatusNotifierItem host, whichever the desktop offers; this file adds what the
// record-based service needs around it: icons keyed by (window, id), icon events as posted window
// messages, balloons that a blank balloon takes away, and the "TaskbarCreated" message when a host
// appears again.
#include <map>
#include <utility>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

#include "platform/tray/notify_icon_internal.h"
#include "platform/window/window.h"

namespace platform {

namespace {

using notify::readU32;

// Offsets of the 488-byte record.
constexpr int kOffSize = 0;
constexpr int kOffWindow = 4;
constexpr int kOffId = 8;
constexpr int kOffFlags = 12;
constexpr int kOffCallback = 16;
constexpr int kOffIcon = 20;
constexpr int kOffTip = 24;
constexpr int kTipBytes = 128;
constexpr int kOffInfo = 160;
constexpr int kInfoBytes = 256;
constexpr int kOffTimeout = 416;
constexpr int kOffInfoTitle = 420;
constexpr int kInfoTitleBytes = 64;
constexpr int kOffInfoFlags = 484;

// The window system shows a balloon without a time-out of its own for ten seconds.
constexpr int kDefaultBalloonMs = 10000;
// How often the tray host is looked for while any icon exists.
constexpr int kHostPollMs = 500;

QString textField(const std::uint8_t* block, int offset, int width) {
    const char* start = reinterpret_cast<const char*>(block + offset);
    std::size_t length = 0;
    while (length < static_cast<std::size_t>(width) && start[length] != '\0') ++length;
    return QString::fromStdString(utf8FromAnsi({start, length}));
}

struct Entry {
    QPointer<QSystemTrayIcon> icon;
    std::uint32_t callbackMessage = 0;
};

using Key = std::pair<NativeHandle, std::uint32_t>;

std::map<Key, Entry>& entries() {
    static std::map<Key, Entry> table;
    return table;
}

// A blank, fully transparent picture for an icon added with a null image: the tray keeps its place.
QIcon placeholderIcon() {
    QPixmap blank(16, 16);
    blank.fill(Qt::transparent);
    return QIcon(blank);
}

void applyIcon(QSystemTrayIcon* icon, IconHandle handle) {
    QIcon picture = notify::iconForHandle(handle);
    icon->setIcon(picture.isNull() ? placeholderIcon() : picture);
}

// Mouse messages for one event the host reports; see the table in the header.
std::pair<std::int32_t, std::int32_t> mouseMessagesFor(QSystemTrayIcon::ActivationReason reason) {
    const bool activations = notify::usesStatusNotifierHost();
    switch (reason) {
        case QSystemTrayIcon::Trigger:
            return activations ? std::pair{kMouseLeftDoubleClick, 0}
                               : std::pair{kMouseLeftDown, kMouseLeftUp};
        case QSystemTrayIcon::DoubleClick:
            return {kMouseLeftDoubleClick, kMouseLeftUp};
        case QSystemTrayIcon::Context:
            return {kMouseRightDown, kMouseRightUp};
        case QSystemTrayIcon::MiddleClick:
            return {kMouseMiddleDown, kMouseMiddleUp};
        default:
            return {0, 0};
    }
}

void deliverActivation(const Key& key, QSystemTrayIcon::ActivationReason reason) {
    auto it = entries().find(key);
    if (it == entries().end() || it->second.callbackMessage == 0) return;
    const auto [first, second] = mouseMessagesFor(reason);
    for (std::int32_t message : {first, second}) {
        if (message) postMessage(key.first, it->second.callbackMessage, key.second, message);
    }
}

// ----- the tray host --------------------------------------------------------------------------------

std::uint64_t g_lastHost = 0;

QTimer* hostTimer();

void raiseTaskbarCreated() {
    const std::uint32_t message = registerWindowMessage("TaskbarCreated");
    if (message == 0) return;
    NativeHandle last = 0;
    for (const auto& [key, entry] : entries()) {
        if (key.first == last) continue;
        last = key.first;
        postMessage(key.first, message, 0, 0);
    }
}

void pollHost() {
    const std::uint64_t host = notify::trayHostIdentity();
    if (host != 0 && host != g_lastHost) {
        g_lastHost = host;
        raiseTaskbarCreated();
        return;
    }
    g_lastHost = host;
}

QTimer* hostTimer() {
    static QPointer<QTimer> timer;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(kHostPollMs);
        QObject::connect(timer, &QTimer::timeout, pollHost);
    }
    return timer;
}

void watchHost() {
    if (hostTimer()->isActive()) return;
    g_lastHost = notify::trayHostIdentity();
    hostTimer()->start();
}

void stopWatchingWhenIdle() {
    if (entries().empty()) hostTimer()->stop();
}

// ----- balloons -------------------------------------------------------------------------------------

QSystemTrayIcon::MessageIcon balloonIcon(std::uint32_t infoFlags) {
    switch (infoFlags & 0xF) {
        case 1:
            return QSystemTrayIcon::Information;
        case 2:
            return QSystemTrayIcon::Warning;
        case 3:
            return QSystemTrayIcon::Critical;
        default:
            return QSystemTrayIcon::NoIcon;
    }
}

void showBalloon(const Key& key, Entry& entry, const std::uint8_t* block) {
    const QString title = textField(block, kOffInfoTitle, kInfoTitleBytes);
    const QString text = textField(block, kOffInfo, kInfoBytes);
    const std::uint32_t timeout = readU32(block + kOffTimeout);
    const int ms =
        timeout == 0 ? kDefaultBalloonMs : static_cast<int>(std::min<std::uint32_t>(timeout, 0x7FFFFFFF));
    if (notify::usesStatusNotifierHost()) {
        if (title.isEmpty() && text.isEmpty()) {
            notify::closeNotification(key);
        } else {
            notify::showNotification(key, title, text, ms);
        }
        return;
    }
    // Qt's own balloon takes an empty title and text as "hide the balloon".
    entry.icon->showMessage(title, text, balloonIcon(readU32(block + kOffInfoFlags)), ms);
}

// ----- commands -------------------------------------------------------------------------------------

void applyFields(const Key& key, Entry& entry, const std::uint8_t* block) {
    const std::uint32_t flags = readU32(block + kOffFlags);
    if (flags & kNotifyFlagMessage) entry.callbackMessage = readU32(block + kOffCallback);
    if (flags & kNotifyFlagIcon) applyIcon(entry.icon, readU32(block + kOffIcon));
    if (flags & kNotifyFlagTip) entry.icon->setToolTip(textField(block, kOffTip, kTipBytes));
    if (flags & kNotifyFlagInfo) showBalloon(key, entry, block);
}

bool add(const Key& key, const std::uint8_t* block) {
    auto& table = entries();
    if (auto it = table.find(key); it != table.end() && it->second.icon) {
        // The host was restarted and dropped the icon: dock the same icon again, never a second one.
        applyFields(key, it->second, block);
        it->second.icon->hide();
        it->second.icon->show();
        return QSystemTrayIcon::isSystemTrayAvailable();
    }
    notify::usesStatusNotifierHost();  // decided once, before Qt picks its backend for the first icon
    if (notify::statusNotifierWatcherSilent()) return false;
    Entry entry;
    entry.icon = new QSystemTrayIcon(QCoreApplication::instance());
    const Key copy = key;
    QObject::connect(entry.icon, &QSystemTrayIcon::activated,
                     [copy](QSystemTrayIcon::ActivationReason reason) { deliverActivation(copy, reason); });
    if (!(readU32(block + kOffFlags) & kNotifyFlagIcon)) entry.icon->setIcon(placeholderIcon());
    Entry& stored = table[key] = entry;
    applyFields(key, stored, block);
    stored.icon->show();
    watchHost();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool modify(const Key& key, const std::uint8_t* block) {
    auto it = entries().find(key);
    if (it == entries().end() || !it->second.icon) return false;
    applyFields(key, it->second, block);
    return true;
}

bool remove(const Key& key) {
    auto it = entries().find(key);
    if (it == entries().end()) return false;
    notify::closeNotification(key);
    if (QSystemTrayIcon* icon = it->second.icon) {
        if (icon->isVisible() && !notify::usesStatusNotifierHost()) icon->showMessage({}, {});
        icon->hide();
        // Deleted now: the service is only called from posted messages and timers, never from inside
        // one of the icon's own signals.
        delete icon;
    }
    entries().erase(it);
    stopWatchingWhenIdle();
    return true;
}

}  // namespace

bool shellNotifyIcon(std::uint32_t command, std::uint8_t* block) {
    if (!block || readU32(block + kOffSize) < static_cast<std::uint32_t>(kNotifyBlockSize)) return false;
    if (!QCoreApplication::instance()) return false;
    const Key key{readU32(block + kOffWindow), readU32(block + kOffId)};
    switch (command) {
        case kNotifyAdd:
            return add(key, block);
        case kNotifyModify:
            return modify(key, block);
        case kNotifyDelete:
            return remove(key);
        default:
            return false;
    }
}

}  // namespace platform
