// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/program.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSocketNotifier>
#include <QTranslator>

#include "platform/sound/sound.h"
#include "platform/window/core_internal.h"
#include "platform/window/outside_destroy.h"
#include "platform/window/scaled_host.h"
#include "platform/window/screen_fit.h"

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

// The toolkit draws every window at one factor, fixed when the application object is made: to scale
// the program to the screen, the screen is first looked at through an application object of its own,
// and only when a factor other than 1 is needed is the real one made anew with it. The toolkit takes
// the factor from QT_SCALE_FACTOR; a factor the user set there already is kept and multiplied.
void createApplication(int& argc, char** argv) {
    // The first object gets copies of the arguments: the toolkit takes its own options out of the list
    // it is given, and the second object must see them too.
    static int probeArgc = argc;
    static std::vector<char*> probeArgv(argv, argv + argc + 1);
    auto* probe = new QApplication(probeArgc, probeArgv.data());
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || QGuiApplication::platformName() == QLatin1String("offscreen")) return;
    const QRect whole = screen->geometry();
    const QRect available = screen->availableGeometry();
    const double factor =
        sceneScale(whole.width(), whole.height(), available.width(), available.height(), screenFit());
    if (factor == 1.0) return;
    // The toolkit's painter never draws below one device pixel per logical pixel: a factor under 1
    // would shrink the windows but not what is drawn in them. There every window is shown through a
    // presenter that draws it scaled.
    if (factor < 1.0) {
        installScaledHosting(factor);
        return;
    }

    delete probe;
    const QByteArray userFactor = qgetenv("QT_SCALE_FACTOR");
    bool ok = false;
    double base = userFactor.toDouble(&ok);
    if (!ok || base <= 0) base = 1.0;
    qputenv("QT_SCALE_FACTOR", QByteArray::number(base * factor, 'g', 8));
    new QApplication(argc, argv);
    // Programs started from here (the browser, the help viewer) must not inherit the factor.
    if (userFactor.isNull()) {
        qunsetenv("QT_SCALE_FACTOR");
    } else {
        qputenv("QT_SCALE_FACTOR", userFactor);
    }
}

// The toolkit's own words (the file dialog's buttons and columns, a message box's 确定) in the
// system's language, from the translations the toolkit installs beside itself.
void installToolkitTranslations() {
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace

void initialize(int& argc, char** argv) {
    if (QApplication::instance()) return;
    // The application object lives as long as the process: the program ends through _exit, and Qt's
    // objects go with it.
    createApplication(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kalindo"));
    // The application id a Wayland compositor shows and finds the menu entry and icon by.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.kalindo.Kalindo"));
    installToolkitTranslations();
    // The program counts its own windows: the event loop ends when the last one has been destroyed,
    // hidden windows included, so Qt's own rule for quitting must stay out of the way.
    QApplication::setQuitOnLastWindowClosed(false);

    runDirectoryStorage() = directoryOfProgram();
    changeDirectory(runDirectoryStorage());
    core::installFontSubstitutions();
    installEndSignals();
    watchWindowsDestroyedOutside();
    warmUpSound();
}

const std::string& runDirectory() { return runDirectoryStorage(); }

std::string sideFileDirectory() {
    // Looked up at each use (a handful a session): a test or an installation that changes under a
    // running program is seen at once.
    const std::string& run = runDirectoryStorage();
    std::string folderFound = run;
#ifdef KALINDO_SIDE_FILES_DIR
    std::error_code error;
    // The run directory of a build carries its data folder beside the program; an installation
    // splits the program folder from the shared files.
    if (!std::filesystem::is_directory(run + "/data", error)) {
        const std::filesystem::path configured(KALINDO_SIDE_FILES_DIR);
        const std::filesystem::path folder =
            configured.is_absolute() ? configured : std::filesystem::path(run) / configured;
        if (std::filesystem::is_directory(folder, error)) folderFound = folder.lexically_normal().string();
        while (folderFound.size() > 1 && folderFound.back() == '/') folderFound.pop_back();
    }
#endif
    return folderFound;
}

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
