// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>

#include "platform/bytes.h"
#include "platform/library/library.h"

// Every external library entry the program calls is one row of `ModuleTable`: the content modules
// behind the subject windows' buttons and the entries of the resource library "dtsj.dll" that give
// those windows their backgrounds. Rows bind lazily, on first use, and stay bound until
// `ReleaseAllModules`.

enum class ModuleKind { Content, Resource };

struct ModuleRow {
    ModuleKind kind;
    // Title of the subject window the row serves, e.g. "语文学习" (UTF-8).
    const char* window;
    // Content rows: the caption of the button that runs it, e.g. "初学声母" (UTF-8). Resource rows: "".
    const char* caption;
    // Relative to the run directory unless it contains ":" or "/".
    const char* libraryFile;
    // The exported name, compared byte for byte. Resource rows hold GBK bytes ("\xca\xb6\xce\xef").
    const char* entryName;
    // The entry name as readable UTF-8 text, for messages ("识物"); the same as entryName for content.
    const char* entryText;
    // Both unset until the row is bound, then both set until ReleaseAllModules.
    platform::EntryAddress entryAddress = nullptr;
    platform::LibraryHandle libraryHandle = nullptr;
};

// The rows in order: 52 content rows (the 44 named modules, then the eight chosen for the buttons
// that had none), then the 7 resource rows. The length never changes.
inline constexpr std::size_t ContentRowCount = 52;
inline constexpr std::size_t ResourceRowCount = 7;
extern std::array<ModuleRow, ContentRowCount + ResourceRowCount> ModuleTable;

// Lookups for the subject windows; null when no row matches. The strings are compared exactly.
// The content row whose library file is `libraryFile` ("cxsm.dll").
ModuleRow* ContentRowFor(const char* libraryFile);
// The content row behind the button `caption` of the window titled `windowTitle`.
ModuleRow* ContentRowForButton(const char* windowTitle, const char* caption);
// The resource row that supplies the background of the window titled `windowTitle` ("语文学习").
ModuleRow* ResourceRowFor(const char* windowTitle);

// Binds the row if it is not bound yet and returns its entry address. A bare file name is loaded from
// the run directory when a file of that name is there, and only otherwise through the system's library
// search; a name with ":" or "/" is loaded as it stands. Does not return when the library or the entry cannot
// be found: the library (if it was loaded) is released, and the fatal error box names the library file and
// the entry.
platform::EntryAddress ResolveRow(ModuleRow& row);

// Binds the row and runs its entry with no arguments; returns when the activity ends. An entry that
// returns with the stack pointer moved ends the program through the fatal error box (code 6).
void InvokeContent(ModuleRow& row);

// Binds the row, calls its entry and copies the picture block it points to. Empty bytes when the
// entry returns 0, when the count before the block is 0 or negative, or when the block (with its
// count) does not lie inside a readable segment of the row's library: such a window shows no
// background. Nothing outside the library is ever read.
platform::ByteVector FetchResourceBlock(ModuleRow& row);

// Releases each bound row's own load of its library, once, and unbinds the row. Called at the end of
// the program (normal or fatal); a second call finds nothing bound and does nothing.
void ReleaseAllModules();
