// SPDX-License-Identifier: GPL-3.0-or-later
// The resource-block check over fuzzed (offset, count) pairs into a real loaded library. The input
// gives an offset from the middle of the library's arena (anywhere from far below the library to far
// above it), the 32-bit count written just before that address when it lies in the arena, and bytes
// for the block. FetchResourceBlock must never read outside the library (ASan watches every read of
// our memory; the library's own pages are outside the instrumented heap, so the oracle checks them),
// and what it returns must be exactly the block the count announces.
#include <dlfcn.h>
#include <link.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "modules/module_table.h"

namespace {

struct Library {
    void* handle = nullptr;
    unsigned char* arena = nullptr;
    void (*setReturned)(const void*) = nullptr;
    std::uintptr_t lowest = UINTPTR_MAX;
    std::uintptr_t highest = 0;
};

int collectSpan(dl_phdr_info* info, size_t, void* data) {
    auto* library = static_cast<Library*>(data);
    link_map* map = nullptr;
    dlinfo(library->handle, RTLD_DI_LINKMAP, &map);
    if (info->dlpi_addr != map->l_addr) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        library->lowest = std::min<std::uintptr_t>(library->lowest, info->dlpi_addr + segment.p_vaddr);
        library->highest =
            std::max<std::uintptr_t>(library->highest, info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
    }
    return 1;
}

Library& library() {
    static Library loaded = [] {
        Library l;
        l.handle = dlopen(KALINDO_FUZZ_BLOCKS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (!l.handle) std::abort();
        l.arena = static_cast<unsigned char*>(dlsym(l.handle, "fuzz_arena"));
        l.setReturned = reinterpret_cast<void (*)(const void*)>(dlsym(l.handle, "fuzz_set_returned"));
        if (!l.arena || !l.setReturned) std::abort();
        dl_iterate_phdr(collectSpan, &l);
        return l;
    }();
    return loaded;
}

ModuleRow row{ModuleKind::Resource, "", "", KALINDO_FUZZ_BLOCKS_LIBRARY, "fuzz_block", "fuzz_block"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    Library& lib = library();
    std::int64_t offset;
    std::int32_t count;
    std::memcpy(&offset, data, 8);
    std::memcpy(&count, data + 8, 4);
    data += 12;
    size -= 12;

    // Offsets near the arena are the interesting ones; most inputs land there, the rest go anywhere.
    constexpr std::int64_t kArenaSize = sizeof(std::uint8_t[8192]);
    if ((offset & 1) == 0) offset = (offset >> 1) % (kArenaSize + 512);
    const auto middle = reinterpret_cast<std::uintptr_t>(lib.arena) + kArenaSize / 2;
    const std::uintptr_t address = middle + static_cast<std::uintptr_t>(offset);

    std::memset(lib.arena, 0, kArenaSize);
    const auto arenaStart = reinterpret_cast<std::uintptr_t>(lib.arena);
    if (address >= arenaStart + 4 && address <= arenaStart + kArenaSize) {
        std::memcpy(reinterpret_cast<void*>(address - 4), &count, 4);
        const std::size_t room = arenaStart + kArenaSize - address;
        std::memcpy(reinterpret_cast<void*>(address), data, std::min(room, size));
    }
    lib.setReturned(reinterpret_cast<const void*>(address));

    const platform::ByteVector block = FetchResourceBlock(row);
    if (block.empty()) return 0;
    // Something was read: the count and the block must lie within the library, and be what is there.
    if (address < lib.lowest + 4 || address > lib.highest || block.size() > lib.highest - address)
        std::abort();
    std::int32_t stored;
    std::memcpy(&stored, reinterpret_cast<const void*>(address - 4), 4);
    if (stored <= 0 || static_cast<std::size_t>(stored) != block.size()) std::abort();
    if (std::memcmp(block.data(), reinterpret_cast<const void*>(address), block.size()) != 0) std::abort();
    return 0;
}
