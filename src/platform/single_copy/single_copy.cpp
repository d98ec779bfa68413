// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_copy/single_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

// How long a start that finds the lock taken keeps asking, all waits counted (connecting, writing,
// waiting for the answer, the pauses between tries): the copy holding it may have only just begun and
// not be listening yet, or it may be stopped and never answer.
constexpr int kOwnerStartingMs = 3000;
// One try at a copy that holds no lock (a socket left behind answers no one at once).
constexpr int kOneTryMs = 700;
constexpr int kRetryMs = 50;
constexpr char kRequest[] = "forward\n";
// The same request carrying the activation token this start was given ("forward-token TOKEN\n"): on
// Wayland only a token lets the running copy bring its window forward, since the compositor decides
// which program may take the focus.
constexpr char kTokenRequest[] = "forward-token ";
constexpr char kAnswer[] = "ok\n";
// A request is one short line: anything longer, or a peer that says nothing, is dropped. A request that
// announces a token may be longer, up to the token's own cap, and no more.
constexpr qint64 kMaxRequestBytes = 32;
constexpr qint64 kMaxTokenRequestBytes = qint64(sizeof kTokenRequest - 1) + kMaxActivationTokenBytes + 1;
constexpr int kIdlePeerMs = 2000;

void (*g_comeForward)(const std::string&) = nullptr;
QPointer<QLocalServer> g_server;
std::string g_lockPath;
int g_lockFd = -1;

std::string sanitized(const char* display) {
    std::string name;
    for (const char* c = display; *c; ++c) {
        const bool plain = (*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9') ||
                           *c == '-' || *c == '_';
        name.push_back(plain ? *c : '_');
    }
    return name.empty() ? std::string("none") : name;
}

// The display this copy shows on: the Wayland one first, as Qt prefers it when both are set.
std::string displayName() {
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return sanitized(value);
    }
    return "none";
}

// A folder only this user can enter: a real directory (not a link), ours, no access for group or others.
bool isPrivateFolder(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 077) == 0;
}

// True when the process at the other end of `fd` runs as this user.
bool peerIsThisUser(qintptr fd) {
    struct ucred peer {};
    socklen_t length = sizeof peer;
    if (fd < 0 || ::getsockopt(static_cast<int>(fd), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == ::getuid();
}

// The cap for what a peer has sent so far: the token request's while it is (or may still become) one.
qint64 requestCap(const QByteArray& sent) {
    const QByteArray prefix = QByteArray::fromRawData(kTokenRequest, int(sizeof kTokenRequest - 1));
    const bool token = sent.size() >= prefix.size() ? sent.startsWith(prefix) : prefix.startsWith(sent);
    return token ? kMaxTokenRequestBytes : kMaxRequestBytes;
}

// What a request line asks: nothing (not ours), or to come forward with the token it carries (empty
// when it carries none).
std::optional<std::string> requestedToken(const QByteArray& line) {
    if (line == kRequest) return std::string();
    if (!line.startsWith(kTokenRequest) || !line.endsWith('\n')) return std::nullopt;
    const QByteArray token = line.mid(int(sizeof kTokenRequest - 1)).chopped(1);
    const std::string value(token.constData(), std::size_t(token.size()));
    if (!plausibleActivationToken(value)) return std::nullopt;
    return value;
}

int remainingMs(const QDeadlineTimer& deadline) {
    return static_cast<int>(std::max<qint64>(0, deadline.remainingTime()));
}

void answer(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Only this user's starts may ask; anyone else is let go at once.
    if (!peerIsThisUser(socket->socketDescriptor())) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // A peer that connects and says nothing is not held for ever.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    idle->start(kIdlePeerMs);
    // Qt stops reading from the peer once this much waits unread: a flood is never gathered.
    socket->setReadBufferSize(kMaxTokenRequestBytes + 1);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        const qint64 cap = requestCap(socket->peek(kMaxTokenRequestBytes + 1));
        if (!socket->canReadLine() || socket->peek(cap).indexOf('\n') < 0) {
            // No line within the cap: not one of ours. Nothing more is read or kept.
            if (socket->bytesAvailable() >= cap) {
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        const std::optional<std::string> token = requestedToken(socket->readLine(cap + 1));
        if (token) {
            socket->write(kAnswer);
            socket->flush();
        }
        socket->disconnectFromServer();
        if (token && g_comeForward) g_comeForward(*token);
    });
}

// The lock that makes one start the owner: taken before looking for a running copy and held for the
// life of the process (the kernel lets go of it when the process ends, however it ends), so two starts
// at the same instant cannot both decide they are first. -1 when taken by another process.
int takeOwnerLock(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -2;  // no lock to be had: fall back to the socket alone
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;  // kept open on purpose
}

}  // namespace

bool plausibleActivationToken(const std::string& token) {
    if (token.empty() || token.size() > std::size_t(kMaxActivationTokenBytes)) return false;
    return std::all_of(token.begin(), token.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
               c == '_' || c == '.' || c == ':' || c == '/' || c == '+' || c == '=';
    });
}

std::string singleCopyRequest(const char* activationToken) {
    const std::string token = activationToken ? activationToken : "";
    if (!plausibleActivationToken(token)) return kRequest;
    return kTokenRequest + token + "\n";
}

void useActivationToken(const std::string& token) {
    // Qt's Wayland shell hands this variable's token to the compositor at the next activation request
    // and then forgets it; elsewhere it would only linger for the programs started from here.
    if (plausibleActivationToken(token) &&
        QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        qputenv("XDG_ACTIVATION_TOKEN", QByteArray::fromStdString(token));
}

std::string singleCopyFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/' && isPrivateFolder(runtime)) return runtime;
    // No runtime folder of ours: a private folder in the temporary one. Someone else may have made it
    // first (to listen in it, or to answer in our place): then it is not ours and is not used.
    const std::string folder = QDir::tempPath().toStdString() + "/kalindo-" + std::to_string(::getuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    if (!isPrivateFolder(folder)) {
        std::fprintf(stderr, "kalindo: %s is not a private folder of this user; one copy is not ensured\n",
                     folder.c_str());
        return {};
    }
    return folder;
}

std::string singleCopySocketPath() {
    const std::string folder = singleCopyFolder();
    if (folder.empty()) return {};
    return folder + "/kalindo-" + displayName() + ".socket";
}

bool askRunningCopy(const std::string& socketPath, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(QString::fromStdString(socketPath));
    if (!socket.waitForConnected(remainingMs(deadline))) return false;
    // Only a copy run by this user is believed.
    if (!peerIsThisUser(socket.socketDescriptor())) return false;
    socket.write(QByteArray::fromStdString(singleCopyRequest(std::getenv("XDG_ACTIVATION_TOKEN"))));
    if (!socket.waitForBytesWritten(remainingMs(deadline))) return false;
    // A copy that still listens but no longer runs its event loop never answers: not an owner.
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > kMaxRequestBytes || deadline.hasExpired()) return false;
        if (!socket.waitForReadyRead(remainingMs(deadline))) return false;
    }
    return socket.readLine(kMaxRequestBytes) == kAnswer;
}

bool handOverToRunningCopy(void (*comeForward)(const std::string& activationToken)) {
    const std::string socketPath = singleCopySocketPath();
    if (socketPath.empty()) return false;  // nowhere safe to meet: this copy runs on its own
    const QString path = QString::fromStdString(socketPath);
    const int lock = takeOwnerLock(socketPath + ".lock");
    if (lock == -1) {
        // Another copy runs (or is starting): it answers as soon as it listens. The whole wait is
        // bounded, however long each try takes.
        const QDeadlineTimer deadline(kOwnerStartingMs);
        while (!deadline.hasExpired()) {
            if (askRunningCopy(socketPath, remainingMs(deadline))) return true;
            ::usleep(static_cast<useconds_t>(std::min(kRetryMs, remainingMs(deadline))) * 1000);
        }
        // It holds the lock and never answers (stopped, or stuck): this copy runs on its own rather
        // than leave the child with nothing, and leaves the socket to the owner.
        return false;
    }
    if (askRunningCopy(socketPath, kOneTryMs)) {
        if (lock >= 0) ::close(lock);
        return true;
    }

    g_comeForward = comeForward;
    auto* server = new QLocalServer(qApp);
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered: whatever file is there belongs to a copy that has gone.
    QLocalServer::removeServer(path);
    if (!server->listen(path)) {
        std::fprintf(stderr, "kalindo: cannot listen on %s: %s\n", qPrintable(path),
                     qPrintable(server->errorString()));
        delete server;
        return false;
    }
    g_server = server;
    g_lockFd = lock;
    g_lockPath = lock >= 0 ? socketPath + ".lock" : std::string();
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) answer(socket);
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, server, [] { releaseSingleCopy(); });
    return false;
}

void releaseSingleCopy() {
    // Closing removes the socket file; the server object itself stays with the application (this may
    // run inside one of its own signals).
    if (g_server) g_server->close();
    // The lock file goes while still held, so no later start can take this copy's lock on a file
    // that is about to disappear; the lock itself ends with the process.
    if (!g_lockPath.empty()) ::unlink(g_lockPath.c_str());
    g_lockPath.clear();
}

}  // namespace platform
