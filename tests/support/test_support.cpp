// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/test_support.h"

#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace testsupport {

namespace {
std::vector<std::filesystem::path>& tempDirs() {
    static std::vector<std::filesystem::path> dirs;
    return dirs;
}
void removeTempDirs() {
    std::error_code ignored;
    for (const auto& dir : tempDirs()) std::filesystem::remove_all(dir, ignored);
}
std::string envOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : fallback;
}
}  // namespace

std::string makeTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kalindo-test-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    if (tempDirs().empty()) std::atexit(removeTempDirs);
    tempDirs().emplace_back(buffer.data());
    return buffer.data();
}

std::string fixturePath(const std::string& name) {
    return envOr("KALINDO_FIXTURES", KALINDO_DEFAULT_FIXTURES) + "/" + name;
}

std::string testLibraryPath(const std::string& name) {
    return envOr("KALINDO_TEST_LIBS", KALINDO_DEFAULT_TEST_LIBS) + "/" + name;
}

void processEventsFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace testsupport
