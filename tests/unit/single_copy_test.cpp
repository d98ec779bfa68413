// SPDX-License-Identifier: GPL-3.0-or-later
// One copy per user and display, safely: the meeting folder is private and checked, a listener of
// another user is not believed, the listening copy drops oversized and silent peers, a second start
// gives up on a stopped first copy within its bound, and a clean exit removes the socket and the lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/single_copy/single_copy.h"

namespace {

std::string dirOf(const QTemporaryDir& d) { return d.path().toStdString(); }

int listenAt(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ::unlink(path.c_str());
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

int connectTo(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Pumps the event loop until the server has closed `fd` (true) or `ms` have passed (false). Writes
// `flood` bytes without a newline meanwhile, as far as the socket takes them.
bool closedByServer(int fd, int ms, std::size_t flood) {
    std::string chunk(4096, 'x');
    std::size_t sent = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (sent < flood) {
            const ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
            if (n < 0 && (errno == EPIPE || errno == ECONNRESET)) return true;
        }
        char byte;
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) return true;
        QTest::qWait(10);
    }
    return false;
}

// Sends `request` on a fresh connection and pumps the event loop until the server has closed it (or
// `ms` have passed); returns what the server answered.
std::string exchange(const std::string& path, const std::string& request, int ms) {
    const int fd = connectTo(path);
    if (fd < 0) return "<no connection>";
    std::size_t sent = 0;
    std::string answer;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        if (sent < request.size()) {
            const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
            if (n > 0) sent += static_cast<std::size_t>(n);
        }
        char buffer[256];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (got > 0) answer.append(buffer, static_cast<std::size_t>(got));
        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) break;
        QTest::qWait(5);
    }
    ::close(fd);
    return answer;
}

TEST(ActivationToken, OnlyWhatATokenIsMadeOfAndNoLongerThanItsCap) {
    struct Case {
        std::string token;
        bool plausible;
    };
    const std::vector<Case> table = {
        {"kalindo-1234_TIME5678", true},
        {"a1b2:c3/d4+e5=f6.g7", true},
        {std::string(512, 'x'), true},
        {std::string(513, 'x'), false},
        {"", false},
        {"with space", false},
        {"new\nline", false},
        {"semi;colon", false},
        {"$(reboot)", false},
        {"quote'd", false},
        {"\xe4\xb8\xad", false},  // 中
        {std::string("nul\0byte", 8), false},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.token.substr(0, 40) + " (" + std::to_string(c.token.size()) + " bytes)");
        EXPECT_EQ(platform::plausibleActivationToken(c.token), c.plausible);
        // A second start sends a token only when it is plausible, and plain "forward" otherwise (the
        // environment cannot hold a NUL: that case is for the listening side only).
        if (c.token.find('\0') != std::string::npos) continue;
        EXPECT_EQ(platform::singleCopyRequest(c.token.c_str()),
                  c.plausible ? "forward-token " + c.token + "\n" : std::string("forward\n"));
    }
    EXPECT_EQ(platform::singleCopyRequest(nullptr), "forward\n");
}

class SingleCopy : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_tmp.isValid());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    QTemporaryDir m_tmp;
};

TEST_F(SingleCopy, WithoutARuntimeFolderAPrivateOneIsMade) {
    qunsetenv("XDG_RUNTIME_DIR");
    const std::string folder = platform::singleCopyFolder();
    EXPECT_EQ(folder, dirOf(m_tmp) + "/kalindo-" + std::to_string(::getuid()));
    struct stat info;
    ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(platform::singleCopySocketPath().rfind(folder + "/kalindo-", 0), 0u);
    // A runtime folder open to others is not used either.
    QTemporaryDir open;
    ::chmod(open.path().toUtf8().constData(), 0755);
    qputenv("XDG_RUNTIME_DIR", open.path().toUtf8());
    EXPECT_EQ(platform::singleCopyFolder(), folder);
    qputenv("XDG_RUNTIME_DIR", m_tmp.path().toUtf8());
    ::chmod(m_tmp.path().toUtf8().constData(), 0700);
    EXPECT_EQ(platform::singleCopyFolder(), dirOf(m_tmp));
}

TEST_F(SingleCopy, APlantedFolderIsRefused) {
    qunsetenv("XDG_RUNTIME_DIR");
    const std::string folder = dirOf(m_tmp) + "/kalindo-" + std::to_string(::getuid());
    QTemporaryDir elsewhere;
    struct Planted {
        const char* what;
        std::function<void()> plant;
    };
    const std::vector<Planted> table = {
        {"open to everyone", [&] { ::mkdir(folder.c_str(), 0777), ::chmod(folder.c_str(), 0777); }},
        {"a link to a folder", [&] { ::symlink(elsewhere.path().toUtf8().constData(), folder.c_str()); }},
        {"a file", [&] { ::close(::open(folder.c_str(), O_CREAT | O_WRONLY, 0600)); }},
        {"another user's",
         [&] {
             ::mkdir(folder.c_str(), 0700);
             if (::chown(folder.c_str(), 12345, 12345) != 0) ::rmdir(folder.c_str());
         }},
    };
    for (const Planted& p : table) {
        SCOPED_TRACE(p.what);
        p.plant();
        struct stat info;
        if (::lstat(folder.c_str(), &info) != 0) continue;  // could not plant (not root)
        EXPECT_EQ(platform::singleCopyFolder(), "");
        EXPECT_EQ(platform::singleCopySocketPath(), "");
        EXPECT_FALSE(platform::handOverToRunningCopy(nullptr)) << "nothing to hand over to";
        ::unlink(folder.c_str());
        ::rmdir(folder.c_str());
    }
}

TEST_F(SingleCopy, AListenerOfAnotherUserIsNotBelieved) {
    if (::getuid() != 0) GTEST_SKIP() << "needs root to run a listener as another user";
    ::chmod(m_tmp.path().toUtf8().constData(), 0777);
    const std::string path = dirOf(m_tmp) + "/squat.socket";
    for (const bool otherUser : {false, true}) {
        SCOPED_TRACE(otherUser ? "another user" : "this user");
        const int server = listenAt(path);
        ASSERT_GE(server, 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // A squatter that answers "ok" to anyone; its user is fixed when it starts listening.
            if (otherUser && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(1);
            if (::listen(server, 4) != 0) _exit(1);
            for (;;) {
                const int peer = ::accept(server, nullptr, nullptr);
                if (peer < 0) _exit(0);
                char request[64];
                if (::read(peer, request, sizeof request) > 0 && ::write(peer, "ok\n", 3) != 3) _exit(1);
                ::close(peer);
            }
        }
        ::close(server);
        QTest::qWait(200);
        EXPECT_EQ(platform::askRunningCopy(path, 2000), !otherUser);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

TEST_F(SingleCopy, AStoppedFirstCopyIsGivenUpOnWithinTheBound) {
    ::chmod(m_tmp.path().toUtf8().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", m_tmp.path().toUtf8());
    const std::string socketPath = platform::singleCopySocketPath();
    // The first copy holds its lock and its socket takes connections, but it never answers (stopped).
    const int lock = ::open((socketPath + ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_EQ(::flock(lock, LOCK_EX | LOCK_NB), 0);
    const int server = listenAt(socketPath);
    ASSERT_EQ(::listen(server, 64), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(platform::handOverToRunningCopy(nullptr));
    // 3 s all counted; each try used to wait its own answer time, and the whole took over 40 s.
    EXPECT_LT(clock.elapsed(), 10000);
    ::close(server);
    ::close(lock);
    ::unlink(socketPath.c_str());
    ::unlink((socketPath + ".lock").c_str());
}

// The one test that makes this process the listening copy (it can be only once).
TEST_F(SingleCopy, TheListeningCopyDropsFloodsAndSilentPeersAndCleansUp) {
    ::chmod(m_tmp.path().toUtf8().constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", m_tmp.path().toUtf8());
    static int forwarded = 0;
    static std::string lastToken;
    ASSERT_FALSE(platform::handOverToRunningCopy([](const std::string& token) {
        ++forwarded;
        lastToken = token;
    }));
    const std::string socketPath = platform::singleCopySocketPath();
    struct stat info;
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    ASSERT_EQ(::lstat((socketPath + ".lock").c_str(), &info), 0);

    // A megabyte without a newline is dropped, not gathered.
    const int flood = connectTo(socketPath);
    ASSERT_GE(flood, 0);
    EXPECT_TRUE(closedByServer(flood, 5000, 1 << 20));
    ::close(flood);
    // A peer that says nothing is let go.
    const int silent = connectTo(socketPath);
    ASSERT_GE(silent, 0);
    EXPECT_TRUE(closedByServer(silent, 8000, 0));
    ::close(silent);

    // Requests as they arrive on the socket: each kind within its own cap, a token only of what tokens
    // are made of. Only an accepted one is answered and brings the window forward.
    struct Request {
        const char* what;
        std::string bytes;
        bool accepted;
        std::string token;
    };
    const std::string longest(platform::kMaxActivationTokenBytes, 'T');
    const std::vector<Request> table = {
        {"plain", "forward\n", true, ""},
        {"with a token", "forward-token abc-123_X.y:z/+=\n", true, "abc-123_X.y:z/+="},
        {"with the longest token", "forward-token " + longest + "\n", true, longest},
        {"a token one byte too long", "forward-token " + longest + "T\n", false, ""},
        {"a long token never ended", "forward-token " + longest + longest, false, ""},
        {"an empty token", "forward-token \n", false, ""},
        {"a token with a space", "forward-token ab cd\n", false, ""},
        {"a token with a shell's characters", "forward-token a;b$(c)\n", false, ""},
        {"a token of other letters", "forward-token \xe4\xb8\xad\n", false, ""},
        {"a plain request past its own cap", "forward" + std::string(40, ' ') + "\n", false, ""},
        {"something else", "hello\n", false, ""},
    };
    for (const Request& r : table) {
        SCOPED_TRACE(r.what);
        const int before = forwarded;
        lastToken = "<unchanged>";
        const std::string answer = exchange(socketPath, r.bytes, 5000);
        EXPECT_EQ(answer, r.accepted ? "ok\n" : "");
        QTest::qWait(20);
        EXPECT_EQ(forwarded - before, r.accepted ? 1 : 0);
        EXPECT_EQ(lastToken, r.accepted ? r.token : std::string("<unchanged>"));
    }

    // A real second start is still answered (asked from another thread: this one answers), and passes
    // on the token its desktop gave it.
    qputenv("XDG_ACTIVATION_TOKEN", "given-by-the-desktop_42");
    const int before = forwarded;
    bool answered = false;
    std::thread second([&] { answered = platform::askRunningCopy(socketPath, 3000); });
    QElapsedTimer clock;
    clock.start();
    while (forwarded == before && clock.elapsed() < 5000) QTest::qWait(10);
    second.join();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    EXPECT_TRUE(answered);
    EXPECT_EQ(forwarded - before, 1);
    EXPECT_EQ(lastToken, "given-by-the-desktop_42");

    platform::releaseSingleCopy();
    EXPECT_NE(::lstat(socketPath.c_str(), &info), 0) << "socket left behind";
    EXPECT_NE(::lstat((socketPath + ".lock").c_str(), &info), 0) << "lock file left behind";
}

}  // namespace
