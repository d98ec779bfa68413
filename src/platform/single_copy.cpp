// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/single_copy.h"

#include <cstdio>
#include <cstdlib>

#include <unistd.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QObject>

namespace platform {

namespace {

constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 700;
constexpr char kRequest[] = "forward\n";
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
    socket.write(kRequest);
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
        const bool wanted = socket->readLine() == kRequest;
        if (wanted) {
            socket->write(kAnswer);
            socket->flush();
        }
        socket->disconnectFromServer();
        if (wanted && g_comeForward) g_comeForward();
    });
}

}  // namespace

std::string singleCopySocketPath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) return std::string(runtime) + "/kalindo-" + displayName() + ".socket";
    return QDir::tempPath().toStdString() + "/kalindo-" + std::to_string(::getuid()) + "-" + displayName() +
           ".socket";
}

bool handOverToRunningCopy(void (*comeForward)()) {
    const QString path = QString::fromStdString(singleCopySocketPath());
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
