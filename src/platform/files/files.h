// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/bytes.h"

namespace platform {

// True when a file or a directory of that path exists.
bool fileExists(const std::string& path);

// The whole file; empty when it cannot be read (missing, a directory, no permission).
ByteVector readFile(const std::string& path);

// At most the first `limit` bytes of the file, for files of which only the beginning can matter;
// empty when it cannot be read. Reading stops at the limit, whatever the file's size.
ByteVector readFileHead(const std::string& path, std::size_t limit);

// Replaces the file with `bytes` so that readers always see either the old or the new content whole,
// through the shared replacement routine (atomic_write.h). A replaced regular file keeps its permission
// bits (never setuid, setgid or sticky); a symbolic link at `path` is replaced by the new file and its
// target is neither changed nor consulted. Named temporary files left by a killed write of an earlier
// version are removed first. Returns false on any failure (the old file is then untouched).
bool writeFileReplacing(const std::string& path, Bytes bytes);

// Removes the file; a missing file is not an error.
void deleteFile(const std::string& path);

}  // namespace platform
