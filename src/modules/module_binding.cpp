// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdint>
#include <string>

#include "app/fatal.h"
#include "modules/module_table.h"
#include "platform/window/program.h"

namespace {

platform::LibraryHandle LoadRowLibrary(const std::string& file) {
    if (file.find(':') != std::string::npos || file.find('/') != std::string::npos)
        return platform::loadLibrary(file);
    // The system's search is only for a library that is not in the run directory at all. One that is
    // there but cannot be loaded (half copied, built for another machine) is a failure of its own: a
    // same-named library elsewhere must not stand in for it.
    const std::string local = platform::runDirectory() + "/" + file;
    if (platform::pathPresent(local)) return platform::loadLibrary(local);
    return platform::loadLibrary(file);
}

void CallEntry(ModuleRow& row, void** result) {
    platform::EntryAddress entry = ResolveRow(row);
    if (!platform::callEntryChecked(entry, result)) ReportFatalError(6, "调用DLL命令后发现堆栈错误");
}

std::int32_t ReadCount(const std::uint8_t* at) {
    auto value = static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
                 static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
    return static_cast<std::int32_t>(value);
}

}  // namespace

platform::EntryAddress ResolveRow(ModuleRow& row) {
    if (row.entryAddress) return row.entryAddress;
    platform::LibraryHandle library = LoadRowLibrary(row.libraryFile);
    if (library) {
        if (platform::EntryAddress entry = platform::findEntry(library, row.entryName)) {
            row.entryAddress = entry;
            row.libraryHandle = library;
            return entry;
        }
        // The box may stay up for long; the failed row's load must not outlive the reason for it.
        platform::releaseLibrary(library);
    }
    ReportFatalError(
        0, std::string("无法找到指定DLL库文件“") + row.libraryFile + "”中的输出命令“" + row.entryText + "”");
}

void InvokeContent(ModuleRow& row) {
    void* ignored = nullptr;
    CallEntry(row, &ignored);
}

platform::ByteVector FetchResourceBlock(ModuleRow& row) {
    void* result = nullptr;
    CallEntry(row, &result);
    // The entry hands us a bare address. Before reading through it, make sure the count and the block
    // lie inside the library's own readable memory, so that a wrong address costs the window its
    // background instead of the program.
    auto address = reinterpret_cast<std::uintptr_t>(result);
    if (address < 4) return {};
    const auto* countAt = reinterpret_cast<const std::uint8_t*>(address - 4);
    if (!platform::isReadableInsideLibrary(row.libraryHandle, countAt, 4)) return {};
    std::int32_t count = ReadCount(countAt);
    if (count <= 0) return {};
    if (!platform::isReadableInsideLibrary(row.libraryHandle, countAt, 4LL + count)) return {};
    const auto* block = countAt + 4;
    return platform::ByteVector(block, block + count);
}

void ReleaseAllModules() {
    for (ModuleRow& row : ModuleTable) {
        if (!row.libraryHandle) continue;
        platform::LibraryHandle library = row.libraryHandle;
        row.libraryHandle = nullptr;
        row.entryAddress = nullptr;
        platform::releaseLibrary(library);
    }
}
