// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_copy/single_copy.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

namespace platform {

namespace {

constexpr int kConnectMs = 500;
// How long a start that finds the lock taken keeps asking: the copy holding it may have only just
// begun and not be listening yet.
constexpr int kOwnerStartingMs = 3000;
constexpr int kRetryMs = 50;
constexpr int kAnswerMs = 700;
constexpr char kRequest[] = "forward\n";
// With the activation token this start was given (Wayland's xdg-activation): "forward TOKEN\n". The
// running copy presents it to the compositor, which may then bring a window forward that another
// program's start asked for; without one, a Wayland compositor keeps the window where it is.
constexpr char kRequestWithToken[] = "forward ";
constexpr int kMaxTokenLength = 512;

// Only what a compositor's token is made of; anything else (or too long) is no token.
bool plausibleToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > kMaxTokenLength) return false;
    for (const char c : token) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || c == '.' || c == ':' || c == '/' || c == '+' || c == '=';
        if (!plain) return false;
    }
    return true;
}

QByteArray request() {
    const QByteArray token = qgetenv("XDG_ACTIVATION_TOKEN");
    if (!plausibleToken(token)) return kRequest;
    return QByteArray(kRequestWithToken) + token + '\n';
}
constexpr char kAnswer[] = "ok\n";

void (*g_comeForward)() = nullptr;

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

// Asks the copy behind `path` to come forward; true once it has answered.
bool askRunningCopy(const QString& path) {
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(kConnectMs)) return false;
    socket.write(request());
    if (!socket.waitForBytesWritten(kConnectMs)) return false;
    // A copy that still listens but no longer runs its event loop never answers: not an owner.
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(kAnswerMs)) return false;
    }
    return socket.readLine() == kAnswer;
}

void answer(QLocalSocket* socket) {
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [socket] {
        if (!socket->canReadLine()) return;
        const QByteArray line = socket->readLine(kMaxTokenLength + 16);
        QByteArray token;
        if (line.startsWith(kRequestWithToken) && line.endsWith('\n'))
            token = line.mid(int(sizeof(kRequestWithToken)) - 1).chopped(1);
        const bool wanted = line == kRequest || plausibleToken(token);
        // The toolkit's Wayland side hands the token to the compositor at the next activation and
        // forgets it; elsewhere it would only linger for the programs started from here.
        if (plausibleToken(token) && QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            qputenv("XDG_ACTIVATION_TOKEN", token);
        if (wanted) {
            socket->write(kAnswer);
            socket->flush();
        }
        socket->disconnectFromServer();
        if (wanted && g_comeForward) g_comeForward();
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

std::string singleCopySocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/kalindo-" + displayName() + ".socket";
    return QDir::tempPath().toStdString() + "/kalindo-" + std::to_string(::getuid()) + "-" + displayName() +
           ".socket";
}

bool handOverToRunningCopy(void (*comeForward)()) {
    const std::string socketPath = singleCopySocketPath();
    const QString path = QString::fromStdString(socketPath);
    if (takeOwnerLock(socketPath + ".lock") == -1) {
        // Another copy runs (or is starting): it answers as soon as it listens.
        for (int waited = 0; waited < kOwnerStartingMs; waited += kRetryMs) {
            if (askRunningCopy(path)) return true;
            ::usleep(kRetryMs * 1000);
        }
        // It holds the lock and never answers (stopped, or stuck): this copy runs on its own rather
        // than leave the child with nothing, and leaves the socket to the owner.
        return false;
    }
    if (askRunningCopy(path)) return true;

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
    QObject::connect(server, &QLocalServer::newConnection, server, [server] {
        while (QLocalSocket* socket = server->nextPendingConnection()) answer(socket);
    });
    return false;
}

}  // namespace platform
