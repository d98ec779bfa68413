// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include <QProcess>
#include <QStringList>

extern char** environ;

namespace platform::launch {

namespace {

bool isExecutableFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The spawn attributes and file actions are built before forking: the forked child of a threaded
// program may only do async-signal-safe work, and building them allocates.
class SpawnSetup {
public:
    SpawnSetup() {
        posix_spawnattr_init(&m_attributes);
        posix_spawn_file_actions_init(&m_actions);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // The toolkit and the audio threads block or ignore signals; the new program starts clean.
        posix_spawnattr_setsigmask(&m_attributes, &none);
        posix_spawnattr_setsigdefault(&m_attributes, &all);
        posix_spawnattr_setflags(&m_attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // Standard streams on /dev/null: a browser that keeps our output pipe open would keep whoever
        // reads it (a terminal, a test runner) waiting long after we have gone.
        for (int fd = 0; fd <= 2; ++fd)
            posix_spawn_file_actions_addopen(&m_actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&m_actions, 3);
    }
    ~SpawnSetup() {
        posix_spawn_file_actions_destroy(&m_actions);
        posix_spawnattr_destroy(&m_attributes);
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    const posix_spawnattr_t* attributes() const { return &m_attributes; }
    const posix_spawn_file_actions_t* actions() const { return &m_actions; }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_actions;
};

}  // namespace

std::string findExecutable(std::string_view name) {
    if (name.empty()) return {};
    std::string wanted(name);
    if (wanted.find('/') != std::string::npos) return isExecutableFile(wanted) ? wanted : std::string();
    const char* path = std::getenv("PATH");
    std::string_view directories = path ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!directories.empty()) {
        auto colon = directories.find(':');
        auto directory = directories.substr(0, colon);
        directories = colon == std::string_view::npos ? std::string_view() : directories.substr(colon + 1);
        // An empty or relative entry ("." or "bin") is relative to the current directory, which is the
        // run directory: a file dropped there must not pass for a browser.
        if (directory.empty() || directory.front() != '/') continue;
        std::string candidate = std::string(directory) + "/" + wanted;
        if (isExecutableFile(candidate)) return candidate;
    }
    return {};
}

bool startDetached(const std::vector<std::string>& argv, pid_t* startedPid) {
    if (argv.empty()) return false;
    std::string program = findExecutable(argv[0]);
    if (program.empty()) return false;

    std::vector<char*> arguments;
    for (const auto& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    SpawnSetup setup;
    // The intermediate tells the program's process id through this pipe.
    int pidPipe[2];
    if (::pipe2(pidPipe, O_CLOEXEC) != 0) return false;

    // An intermediate child starts the program and ends at once; the program is then adopted by init
    // (or the nearest subreaper) and we only ever wait for the intermediate. Its exit status carries
    // posix_spawn's verdict, which includes a failed exec.
    pid_t intermediate = ::fork();
    if (intermediate < 0) {
        ::close(pidPipe[0]);
        ::close(pidPipe[1]);
        return false;
    }
    if (intermediate == 0) {
        ::setsid();
        pid_t programPid = 0;
        int error = ::posix_spawn(&programPid, program.c_str(), setup.actions(), setup.attributes(),
                                  arguments.data(), environ);
        if (error == 0) (void)!::write(pidPipe[1], &programPid, sizeof programPid);
        ::_exit(error == 0 ? 0 : 1);
    }
    ::close(pidPipe[1]);
    int status = 0;
    while (::waitpid(intermediate, &status, 0) < 0) {
        if (errno != EINTR) {
            ::close(pidPipe[0]);
            return false;
        }
    }
    pid_t programPid = 0;
    bool havePid = ::read(pidPipe[0], &programPid, sizeof programPid) == sizeof programPid;
    ::close(pidPipe[0]);
    bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (started && startedPid) *startedPid = havePid ? programPid : 0;
    return started;
}

std::string readOutputOf(const std::vector<std::string>& argv, int timeoutMs) {
    if (argv.empty()) return {};
    std::string program = findExecutable(argv[0]);
    if (program.empty()) return {};
    QStringList arguments;
    for (std::size_t i = 1; i < argv.size(); ++i) arguments << QString::fromStdString(argv[i]);

    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
    std::string output = process.readAllStandardOutput().toStdString();
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) output.pop_back();
    return output;
}

}  // namespace platform::launch
