// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/files.h"

#include "platform/files/atomic_write.h"
#include "platform/files/bounded_read.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <string>

namespace platform {

namespace {

// Nothing the program reads comes near this: the largest picture the decoders accept (16 Mpx) takes
// 96 MB even stored without compression at 48 bits a pixel. A bigger file is a mistake or an attack
// (a sparse 500 MB bitmap as the photo), and reading it would only cost memory and seconds.
constexpr std::size_t kMaxReadBytes = std::size_t{100} << 20;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Closes now and reports whether the close succeeded: for a written file a failed close can be the
    // first sign that the data never reached the disk.
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A name beside the target that no other writer (another thread or another copy of the program) picks
// at the same moment; a name already taken is passed over.
std::string temporaryNameFor(const std::string& path, unsigned attempt) {
    static std::atomic<unsigned> counter{0};
    return path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(attempt);
}

// "<name>.tmp-<pid>-<n>-<n>": one of our temporary names for the file `name`; gives the pid.
bool parseTemporaryName(const std::string& entry, const std::string& name, long* pid) {
    const std::string prefix = name + ".tmp-";
    if (entry.compare(0, prefix.size(), prefix) != 0) return false;
    long numbers[3];
    std::size_t at = prefix.size();
    for (int i = 0; i < 3; ++i) {
        const std::size_t start = at;
        while (at < entry.size() && entry[at] >= '0' && entry[at] <= '9' && at - start < 10) ++at;
        if (at == start) return false;
        numbers[i] = std::stol(entry.substr(start, at - start));
        if (i < 2) {
            if (at == entry.size() || entry[at] != '-') return false;
            ++at;
        }
    }
    *pid = numbers[0];
    return at == entry.size();
}

// A write killed between creating its temporary file and renaming it leaves the file behind. Ours are
// recognised by their name; one whose writer no longer runs is removed. Other files are never touched.
void removeStaleTemporaries(const std::string& path) {
    const std::string directory = directoryOf(path);
    const std::string name =
        path.substr(path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/') + 1);
    DIR* listing = ::opendir(directory.c_str());
    if (!listing) return;
    while (dirent* entry = ::readdir(listing)) {
        long pid = 0;
        if (!parseTemporaryName(entry->d_name, name, &pid) || pid <= 0 || pid == ::getpid()) continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        const std::string stale = directory + "/" + entry->d_name;
        struct stat info;
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode)) ::unlink(stale.c_str());
    }
    ::closedir(listing);
}

}  // namespace

bool fileExists(const std::string& path) {
    struct stat info;
    return !path.empty() && ::stat(path.c_str(), &info) == 0;
}

ByteVector readFile(const std::string& path) { return readBounded(path, kMaxReadBytes, true); }

ByteVector readFileHead(const std::string& path, std::size_t limit) {
    return readBounded(path, limit, false);
}

bool writeFileReplacing(const std::string& path, Bytes bytes) {
    if (path.empty() || path.back() == '/') return false;
    // Earlier versions wrote through named temporary files; one left by a killed write goes now.
    removeStaleTemporaries(path);

    struct stat old;
    if (::lstat(path.c_str(), &old) != 0 || !S_ISLNK(old.st_mode))
        return replaceFileWhole(path, bytes.data(), bytes.size());

    // The routine writes through a link; here the link itself is replaced and its target neither changed
    // nor consulted: a fresh file beside it, then renamed over the link.
    std::string temporary;
    for (unsigned attempt = 0; attempt < 16; ++attempt) {
        temporary = temporaryNameFor(path, attempt);
        if (::lstat(temporary.c_str(), &old) != 0 && errno == ENOENT) break;
        temporary.clear();
    }
    if (temporary.empty() || !replaceFileWhole(temporary, bytes.data(), bytes.size())) return false;
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    syncDirectoryOf(path);
    return true;
}

void deleteFile(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace platform
