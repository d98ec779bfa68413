// SPDX-License-Identifier: GPL-3.0-or-later
// What it costs to read each hostile input a parent's odd file could be: the pictures that used to take
// minutes or hundreds of megabytes, and a huge web-link file. Each case runs in a child process of its
// own and reports the wall time of the read and the peak memory it added (VmHWM after the read minus the
// resident size before it). A case still running after the time limit is stopped and reported so.
//
//   hostile_inputs [seconds-per-case]          (bench/hostile/compare.sh builds it for two revisions)
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/launch/shell.h"
#include "platform/picture/picture.h"
#include "support/hostile_pictures.h"

namespace {

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(status, line)) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Case {
    std::string name;
    std::string file;
    bool ini = false;
};

void writeBytes(const std::string& path, const hostile::Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The child's report: one line on the pipe.
[[noreturn]] void runCase(const Case& c, int out) {
    char line[256];
    if (c.ini) {
        const long before = statusKb("VmRSS");
        resetPeak();
        const auto start = std::chrono::steady_clock::now();
        const std::string value = platform::readIniValue(c.file, "kaln", "kaln");
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const long peak = statusKb("VmHWM");
        std::snprintf(line, sizeof line, "%.1f %.1f value of %zu bytes\n", ms, (peak - before) / 1024.0,
                      value.size());
    } else {
        // As the frames read the stored photo: the whole file, then the picture decoded.
        const long before = statusKb("VmRSS");
        resetPeak();
        const auto start = std::chrono::steady_clock::now();
        const platform::ByteVector bytes = platform::readFile(c.file);
        const auto picture = platform::decodePicture(bytes);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const long peak = statusKb("VmHWM");
        std::string result = "refused";
        if (picture) {
            result = std::to_string(picture->width()) + "x" + std::to_string(picture->height()) + ", " +
                     std::to_string(picture->frames.size()) + " frame(s) held";
        }
        std::snprintf(line, sizeof line, "%.1f %.1f %s\n", ms, (peak - before) / 1024.0, result.c_str());
    }
    (void)!::write(out, line, std::strlen(line));
    ::_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
    const int limitSeconds = argc > 1 ? std::atoi(argv[1]) : 120;
    QCoreApplication app(argc, argv);
    char pattern[] = "/tmp/kalindo-hostile-XXXXXX";
    const std::string dir = ::mkdtemp(pattern);

    const hostile::Bytes bigPng = hostile::blackPng(8192, 8192);
    std::vector<Case> cases = {
        {"icon, 8 entries -> one 8192x8192 PNG", dir + "/icon8.jpg"},
        {"icon, 1000 entries -> one 8192x8192 PNG", dir + "/icon1000.jpg"},
        {"GIF declaring 16384x4096 (85 bytes)", dir + "/bomb.gif"},
        {"PNG 8192x8192", dir + "/bomb.png"},
        {"BMP, sparse 500 MB", dir + "/sparse.bmp"},
        {"GIF, 3000 frames of 250x188", dir + "/long.gif"},
        {"GIF, 100 frames on a 4000x4000 screen", dir + "/wide.gif"},
        {"JPEG 4000x3000 camera photo (legitimate)", dir + "/camera.jpg"},
        {"kaln.dat, 64 MB", dir + "/kaln.dat", true},
    };
    writeBytes(cases[0].file, hostile::iconWithEntries(bigPng, 8));
    writeBytes(cases[1].file, hostile::iconWithEntries(bigPng, 1000));
    writeBytes(cases[2].file, hostile::declaredHugeGif(16384, 4096));
    writeBytes(cases[3].file, bigPng);
    {
        std::uint32_t pixelBytes = 0;
        const hostile::Bytes header = hostile::bmpHeader(12900, 12900, &pixelBytes);
        writeBytes(cases[4].file, header);
        ::truncate(cases[4].file.c_str(), static_cast<off_t>(header.size() + pixelBytes));
    }
    writeBytes(cases[5].file, hostile::animatedGif(250, 188, 3000));  // 79 MB, under the read bound
    writeBytes(cases[6].file, hostile::animatedGif(4000, 4000, 100, 10, 64, 64));
    {
        const std::string script = "convert -size 4000x3000 plasma:fractal -quality 85 " + cases[7].file;
        if (std::system(script.c_str()) != 0) std::fprintf(stderr, "no camera photo (ImageMagick missing)\n");
    }
    {
        std::ofstream ini(cases[8].file, std::ios::binary);
        ini << "[kaln]\n";
        std::string filler;
        for (int i = 0; filler.size() < (64u << 20); ++i) filler += "line" + std::to_string(i) + "=x\n";
        ini << filler << "kaln=http://late.example/\n";
    }

    std::printf("%-44s %10s %12s  %s\n", "input", "time ms", "peak MB", "result");
    for (const Case& c : cases) {
        int fds[2];
        if (::pipe(fds) != 0) return 1;
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(fds[0]);
            runCase(c, fds[1]);
        }
        ::close(fds[1]);
        int status = 0;
        bool stopped = false;
        for (int waited = 0;; waited += 50) {
            if (::waitpid(child, &status, WNOHANG) == child) break;
            if (waited >= limitSeconds * 1000) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                stopped = true;
                break;
            }
            ::usleep(50 * 1000);
        }
        char line[256] = {};
        const ssize_t n = ::read(fds[0], line, sizeof line - 1);
        ::close(fds[0]);
        double ms = 0, mb = 0;
        char result[200] = {};
        if (stopped) {
            std::printf("%-44s %10s %12s  %s\n", c.name.c_str(),
                        (">" + std::to_string(limitSeconds * 1000)).c_str(), "-",
                        "stopped at the time limit");
        } else if (n > 0 && std::sscanf(line, "%lf %lf %199[^\n]", &ms, &mb, result) == 3) {
            std::printf("%-44s %10.1f %12.1f  %s\n", c.name.c_str(), ms, mb, result);
        } else {
            std::printf("%-44s %10s %12s  %s\n", c.name.c_str(), "-", "-", "the child failed");
        }
        std::fflush(stdout);
    }
    for (const Case& c : cases) ::unlink(c.file.c_str());
    ::rmdir(dir.c_str());
    return 0;
}
