// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <string>

#include "platform/bytes.h"

// The one reader of outside files, shared by the program and the content kit (which links it, with the
// replacement routine, as a small static library of its own). It never blocks and never reads without
// end: the file is opened non-blocking and must be a regular file (a FIFO planted in place of a data file
// would otherwise hold the GUI thread in open(), a device could never end), and at most `limit` bytes are
// read.
namespace platform {

enum class ReadResult {
    Read,     // the bytes are there
    Missing,  // nothing by that name
    Refused,  // there, but not a regular file, unreadable, or longer than the limit
};

// Reads up to `limit` bytes of the file at `path` (a local 8-bit path). With `whole`, a file longer than
// that gives nothing (Refused); otherwise the read stops at the limit.
ByteVector readBounded(const std::string& path, std::size_t limit, bool whole, ReadResult* result = nullptr);

// The same for Qt's strings and bytes (the content kit's readers).
QByteArray readBounded(const QString& path, qint64 limit, bool whole, ReadResult* result = nullptr);

// A large file of which only a part is wanted at a time, opened with the same checks and kept open: it
// reads what was opened even after the path is given to a new file (a package upgrade renames the new
// one over it). Parts past the end read short.
class BoundedFile {
public:
    BoundedFile() = default;
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;
    ~BoundedFile();
    ReadResult open(const QString& path);
    bool isOpen() const { return fd_ >= 0; }
    qint64 size() const;  // as it is now
    // Up to `length` bytes from `offset` (empty on a read error or outside the file).
    QByteArray read(qint64 offset, qint64 length) const;

private:
    int fd_ = -1;
};

}  // namespace platform
