// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace platform {

// A loaded dynamic library; null is none. Each successful load must be released once.
using LibraryHandle = void*;
using EntryAddress = void*;

// Loads a library: a name containing "/" is loaded as that path; a bare name goes through the system's
// standard library search. Null on failure, with the reason written to the log (standard error). A
// path is loaded only when it is a regular file whose ELF headers and segments lie inside it: a file
// cut short would otherwise bring the process down inside the loader, and a FIFO would block it.
LibraryHandle loadLibrary(const std::string& path);

// Why the file at `path` cannot be a loadable library (not there, not a regular file, damaged or
// truncated ELF); empty when it looks whole. Opens the file without blocking and reads only its headers.
std::string libraryFileProblem(const std::string& path);

// True when something (a file of any kind, or a link) stands at `path`.
bool pathPresent(const std::string& path);
// The exported entry with exactly this byte-string name; null when absent.
EntryAddress findEntry(LibraryHandle library, const std::string& name);
void releaseLibrary(LibraryHandle library);

// Calls a parameterless entry and checks the stack afterwards. `result` receives the entry's return
// value (the register it returns in). Returns false when the entry returned with the stack pointer
// moved; the stack has then been restored, and so have the registers the caller relies on, so the
// caller may continue safely. Entries may call back into the program (e.g. run a nested event loop
// that calls further entries). An exception thrown out of an entry ends the program.
bool callEntryChecked(EntryAddress entry, void** result) noexcept;

// True when [address, address + length) lies inside a loaded, readable segment of `library`.
bool isReadableInsideLibrary(LibraryHandle library, const void* address, long long length);

}  // namespace platform
