// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

// The one routine that replaces a file whole, shared by the program and the content kit (which links it
// as a small static library of its own).
namespace platform {

// Replaces the file at `path` (a local 8-bit path) with `size` bytes at `data`, so that readers always see
// either the old or the new content whole: Qt's QSaveFile writes an unnamed file in the same folder, syncs
// it and renames it over the old one, and then the folder itself is synced so that the rename survives a
// power cut. The temporary file of a write that was killed is removed by the next write of that file. An
// existing file keeps its read, write and execute bits; a new one gets 0666 less the umask. The result's mode
// is then limited to `modeMask`. A symbolic link at `path` is followed (its target is replaced). Returns
// false on any failure, the old file then untouched.
bool replaceFileWhole(const std::string& path, const void* data, std::size_t size, unsigned modeMask = 0777);

// Syncs the folder that holds `path`, so that a rename in it reaches the disk. Some file systems cannot
// sync a folder: that is silently accepted, the rename has taken place all the same.
void syncDirectoryOf(const std::string& path);

}  // namespace platform
