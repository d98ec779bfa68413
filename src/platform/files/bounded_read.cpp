// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace platform {

namespace {

void append(ByteVector& bytes, const char* data, std::size_t n) {
    bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(data),
                 reinterpret_cast<const std::uint8_t*>(data) + n);
}
void append(QByteArray& bytes, const char* data, std::size_t n) {
    bytes.append(data, static_cast<qsizetype>(n));
}

// Reads into either kind of byte buffer.
// Opens `path` for reading without ever blocking, and only when it is a regular file; -1 otherwise.
int openRegular(const std::string& path, struct stat& info, ReadResult* result) {
    auto fail = [&](ReadResult why) {
        if (result) *result = why;
        return -1;
    };
    if (path.empty()) return fail(ReadResult::Missing);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Refused);
    // Only regular files: a directory cannot be read, and a FIFO or a device could block or never end.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(ReadResult::Refused);
    }
    return fd;
}

template <typename Buffer>
bool readInto(const std::string& path, std::size_t limit, bool whole, Buffer& bytes, ReadResult* result) {
    auto fail = [&](ReadResult why) {
        if (result) *result = why;
        return false;
    };
    struct stat info;
    const int fd = openRegular(path, info, result);
    if (fd < 0) return false;
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (whole && static_cast<std::uint64_t>(info.st_size) > limit) return fail(ReadResult::Refused);

    // The size is a hint only (files under /proc report 0, a file may grow while being read): read until
    // the end, within the bound.
    bytes.reserve(static_cast<decltype(bytes.size())>(std::min<std::uint64_t>(info.st_size, limit)));
    char chunk[64 * 1024];
    for (;;) {
        const std::size_t have = static_cast<std::size_t>(bytes.size());
        if (!whole && have >= limit) break;
        const std::size_t wanted = whole ? sizeof chunk : std::min(sizeof chunk, limit - have);
        const ssize_t n = ::read(fd, chunk, wanted);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(ReadResult::Refused);
        }
        if (n == 0) break;
        if (whole && have + static_cast<std::size_t>(n) > limit) return fail(ReadResult::Refused);
        append(bytes, chunk, static_cast<std::size_t>(n));
    }
    if (result) *result = ReadResult::Read;
    return true;
}

}  // namespace

ByteVector readBounded(const std::string& path, std::size_t limit, bool whole, ReadResult* result) {
    ByteVector bytes;
    if (!readInto(path, limit, whole, bytes, result)) return {};
    return bytes;
}

QByteArray readBounded(const QString& path, qint64 limit, bool whole, ReadResult* result) {
    QByteArray bytes;
    const std::size_t bound = limit > 0 ? static_cast<std::size_t>(limit) : 0;
    if (!readInto(QFile::encodeName(path).toStdString(), bound, whole, bytes, result)) return {};
    return bytes;
}

BoundedFile::~BoundedFile() {
    if (fd_ >= 0) ::close(fd_);
}

ReadResult BoundedFile::open(const QString& path) {
    if (fd_ >= 0) ::close(fd_);
    struct stat info;
    ReadResult result = ReadResult::Read;
    fd_ = openRegular(QFile::encodeName(path).toStdString(), info, &result);
    return fd_ >= 0 ? ReadResult::Read : result;
}

qint64 BoundedFile::size() const {
    struct stat info;
    return fd_ >= 0 && ::fstat(fd_, &info) == 0 ? qint64(info.st_size) : 0;
}

QByteArray BoundedFile::read(qint64 offset, qint64 length) const {
    const qint64 end = size();
    if (fd_ < 0 || offset < 0 || length <= 0 || offset >= end) return {};
    QByteArray bytes(static_cast<qsizetype>(std::min(length, end - offset)), Qt::Uninitialized);
    qsizetype have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::pread(fd_, bytes.data() + have, static_cast<std::size_t>(bytes.size() - have),
                                  static_cast<off_t>(offset + have));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return {};
        if (n == 0) break;  // cut since its size was taken
        have += n;
    }
    bytes.truncate(have);
    return bytes;
}

}  // namespace platform
