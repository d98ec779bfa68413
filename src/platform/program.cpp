#include "platform/program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QEventLoop>
#include <QPointer>
#include <QSocketNotifier>

#include "platform/core_internal.h"
#include "platform/sound.h"

namespace platform {

namespace {

std::string& runDirectoryStorage() {
    static std::string directory;
    return directory;
}

void (*g_endHook)() = nullptr;
void (*g_libraryReleaser)() = nullptr;
bool g_endHookRan = false;

int g_liveWindows = 0;
QPointer<QEventLoop> g_runLoop;

std::string directoryOfProgram() {
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return std::filesystem::current_path(error).string();
    return exe.parent_path().string();
}

void changeDirectory(const std::string& directory) {
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) {
        std::fprintf(stderr, "Failed changing to the run directory %s\n", directory.c_str());
    }
}

// A logout, kill or Ctrl+C asks the program to end. The handler only writes a byte into a pipe; the
// event loop reads it on the UI thread and ends the program the normal way, between two events, so
// the end-of-program routine runs once and no file write is cut in half.
int g_signalPipe[2] = {-1, -1};

void onEndSignal(int) {
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}

void installEndSignals() {
    if (g_signalPipe[0] >= 0 || ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char drained[16];
        while (::read(g_signalPipe[0], drained, sizeof drained) > 0) {
        }
        endProgram(0);
    });
    struct sigaction action {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

}  // namespace

void initialize(int& argc, char** argv) {
    if (QApplication::instance()) return;
    // The application object lives as long as the process: the program ends through _exit, and Qt's
    // objects go with it.
    new QApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalindo"));
    // The program counts its own windows: the event loop ends when the last one has been destroyed,
    // hidden windows included, so Qt's own rule for quitting must stay out of the way.
    QApplication::setQuitOnLastWindowClosed(false);

    runDirectoryStorage() = directoryOfProgram();
    changeDirectory(runDirectoryStorage());
    core::installFontSubstitutions();
    installEndSignals();
    warmUpSound();
}

const std::string& runDirectory() { return runDirectoryStorage(); }

void setRunDirectoryForTests(const std::string& directory) {
    std::string trimmed = directory;
    while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
    runDirectoryStorage() = trimmed;
    changeDirectory(trimmed);
}

void setEndOfProgramHook(void (*hook)()) { g_endHook = hook; }

void setLibraryReleaser(void (*releaser)()) { g_libraryReleaser = releaser; }

void runEventLoop() {
    if (g_liveWindows == 0) return;
    QEventLoop loop;
    g_runLoop = &loop;
    loop.exec();
    g_runLoop = nullptr;
}

void endProgram(int exitCode) {
    if (g_endHook && !g_endHookRan) {
        g_endHookRan = true;
        g_endHook();
    }
    if (g_libraryReleaser) g_libraryReleaser();
    exitProcess(exitCode);
}

void exitProcess(int exitCode) {
    std::fflush(nullptr);
    // No static destructors and no Qt teardown: the window system and the audio thread are
    // released by the kernel, which is both faster and safe from half-destroyed globals.
    ::_exit(exitCode & 0xFF);
}

namespace core {

void windowCreated() { ++g_liveWindows; }

void windowDestroyed() {
    if (g_liveWindows > 0) --g_liveWindows;
    if (g_liveWindows == 0 && g_runLoop) g_runLoop->quit();
}

int liveWindowCount() { return g_liveWindows; }

}  // namespace core

}  // namespace platform
