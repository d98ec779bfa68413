// SPDX-License-Identifier: GPL-3.0-or-later
// paintNow waits for a real window system to expose the window, running queued events meanwhile. A
// close that comes in during that wait (a quick Alt+F4 on the splash) must not delete any window under
// the code that called paintNow. The wait only happens on a real screen, so the scenario runs in a
// child process on a private X server.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QPointer>

#include <cstdlib>
#include <string>

#include "platform/window/window.h"
#include "support/test_support.h"

namespace {

bool InDeathTestChild() { return !GTEST_FLAG_GET(internal_run_death_test).empty(); }

// An Xvfb on the first free display, killed when the test ends.
class PrivateX {
public:
    PrivateX() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, 1);
            ::dup2(null, 2);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        char buffer[16] = {};
        std::string number;
        ssize_t n;
        while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0) {
            number.append(buffer, static_cast<std::size_t>(n));
            if (number.find('\n') != std::string::npos) break;
        }
        ::close(fds[0]);
        while (!number.empty() && (number.back() == '\n')) number.pop_back();
        if (!number.empty()) m_display = ":" + number;
    }
    ~PrivateX() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

// Exit codes of the child: 0 when every window outlived the wait and was closed afterwards.
[[noreturn]] void CloseDuringTheWait() {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) ::_exit(10);
    platform::WindowDefinition definition{"等待", 300, 200};
    auto* shown = new platform::Window(definition);
    auto* other = new platform::Window(definition);
    QPointer<platform::Window> shownAlive(shown), otherAlive(other);
    int destroyedRuns = 0;
    shown->setDestroyedHandler([&] { ++destroyedRuns; });
    other->setDestroyedHandler([&] { ++destroyedRuns; });
    other->load(platform::Modality::NotModal);
    shown->load(platform::Modality::NotModal);
    // Both closes are queued before the wait, as a close from the window system is while it lasts.
    shown->requestClose();
    other->requestClose();
    shown->paintNow();
    if (!shownAlive || !otherAlive) ::_exit(11);
    if (destroyedRuns != 0) ::_exit(12);
    testsupport::processEventsFor(200);
    if (shownAlive || otherAlive) ::_exit(13);
    if (destroyedRuns != 2) ::_exit(14);
    ::_exit(0);
}

TEST(ExposeWait, NoWindowIsDeletedWhilePaintNowWaits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    static PrivateX* x = nullptr;
    if (!InDeathTestChild()) {
        x = new PrivateX;
        ASSERT_FALSE(x->display().empty()) << "no X server could be started";
        ::setenv("DISPLAY", x->display().c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    EXPECT_EXIT(CloseDuringTheWait(), ::testing::ExitedWithCode(0), "");
    delete x;
    x = nullptr;
}

}  // namespace
