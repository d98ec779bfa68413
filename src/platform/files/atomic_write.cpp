// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/atomic_write.h"

#include <QFile>
#include <QSaveFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// QSaveFile's temporary file is "<name>.XXXXXX" beside the target, and a writer that is killed leaves it
// there. Each writer holds a lock on its own temporary file while it writes (the kernel lets go of it when
// the writer dies), so one that can be locked is a leftover and goes. A writer that loses its temporary
// file in the moment before it takes the lock fails its commit and reports the failure.
bool isSaveFileTemporary(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 ||
        entry[name.size()] != '.')
        return false;
    for (std::size_t i = name.size() + 1; i < entry.size(); ++i) {
        const char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void removeLeftoverTemporaries(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* folder = ::opendir(directory.c_str());
    if (!folder) return;
    while (const dirent* entry = ::readdir(folder)) {
        if (!isSaveFileTemporary(entry->d_name, name)) continue;
        const std::string leftover = directory + "/" + entry->d_name;
        const int fd = ::open(leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0) continue;
        struct stat info;
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(leftover.c_str());
        ::close(fd);
    }
    ::closedir(folder);
}

}  // namespace

bool replaceFileWhole(const std::string& path, const void* data, std::size_t size, unsigned modeMask) {
    if (path.empty() || path.back() == '/') return false;
    QSaveFile file(QFile::decodeName(path.c_str()));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (::flock(file.handle(), LOCK_EX | LOCK_NB) != 0) return false;
    removeLeftoverTemporaries(QFile::encodeName(file.fileName()).toStdString());
    struct stat info;
    // A QSaveFile given up before its commit removes what it wrote.
    if (::fstat(file.handle(), &info) != 0 || ::fchmod(file.handle(), info.st_mode & 0777 & modeMask) != 0)
        return false;
    const qint64 length = static_cast<qint64>(size);
    if (length > 0 && file.write(static_cast<const char*>(data), length) != length) return false;
    if (!file.commit()) return false;
    syncDirectoryOf(QFile::encodeName(file.fileName()).toStdString());
    return true;
}

void syncDirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace platform
