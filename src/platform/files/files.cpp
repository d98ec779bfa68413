#include "platform/files/files.h"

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

bool writeAll(int fd, Bytes bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// A name beside the target that no other writer (another thread or another copy of the program) picks
// at the same moment; O_EXCL turns any clash into a retry.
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

namespace {

// Reads up to `limit` bytes. With `whole`, a file longer than that gives nothing; otherwise the read
// stops at the limit.
ByteVector readBounded(const std::string& path, std::size_t limit, bool whole) {
    if (path.empty()) return {};
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (!file.valid()) return {};
    struct stat info;
    // Only regular files: a directory cannot be read, and a FIFO or a device could block or never end.
    if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    if (whole && static_cast<std::uint64_t>(info.st_size) > limit) return {};

    // The size is a hint only (files under /proc report 0, a file may grow while being read): read until
    // the end, within the bound.
    ByteVector bytes;
    bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(info.st_size), limit));
    std::uint8_t chunk[64 * 1024];
    while (bytes.size() < limit || whole) {
        const std::size_t wanted = whole ? sizeof chunk : std::min(sizeof chunk, limit - bytes.size());
        ssize_t n = ::read(file.get(), chunk, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {};
        }
        if (n == 0) break;
        if (whole && bytes.size() + static_cast<std::size_t>(n) > limit) return {};
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

}  // namespace

ByteVector readFile(const std::string& path) { return readBounded(path, kMaxReadBytes, true); }

ByteVector readFileHead(const std::string& path, std::size_t limit) {
    return readBounded(path, limit, false);
}

bool writeFileReplacing(const std::string& path, Bytes bytes) {
    if (path.empty() || path.back() == '/') return false;
    removeStaleTemporaries(path);

    std::string temporary;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        temporary = temporaryNameFor(path, attempt);
        // 0666 lets the umask decide, as for any file the user creates.
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    FileDescriptor file(fd);

    // A replaced file keeps the permissions it had: the read and write bits of the file itself, never
    // those of a link's target and never setuid, setgid or sticky, which a photo has no use for.
    struct stat old;
    if (::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(file.get(), old.st_mode & 0777);

    bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    written = file.close() && written;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }

    // The rename itself lives in the directory; without this a crash could bring back the old file.
    // Some file systems cannot sync a directory: the new content is already in place, so that is no
    // failure of the replacement.
    FileDescriptor directory(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (directory.valid()) ::fsync(directory.get());
    return true;
}

void deleteFile(const std::string& path) {
    if (!path.empty()) ::unlink(path.c_str());
}

}  // namespace platform
