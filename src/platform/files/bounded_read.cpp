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
template <typename Buffer>
bool readInto(const std::string& path, std::size_t limit, bool whole, Buffer& bytes, ReadResult* result) {
    auto fail = [&](ReadResult why) {
        if (result) *result = why;
        return false;
    };
    if (path.empty()) return fail(ReadResult::Missing);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return fail(errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Refused);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info;
    // Only regular files: a directory cannot be read, and a FIFO or a device could block or never end.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return fail(ReadResult::Refused);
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

}  // namespace platform
