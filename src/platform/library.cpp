#include "platform/library.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdint>

extern "C" int kalindo_call_entry_checked(void* entry, void** result);

namespace platform {

LibraryHandle loadLibrary(const std::string& path) {
    // Bind every symbol now: a module with an unresolved reference should fail here, where the caller
    // reports it, rather than in the middle of an activity.
    return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

EntryAddress findEntry(LibraryHandle library, const std::string& name) {
    if (!library) return nullptr;
    return dlsym(library, name.c_str());
}

void releaseLibrary(LibraryHandle library) {
    if (library) dlclose(library);
}

bool callEntryChecked(EntryAddress entry, void** result) noexcept {
    void* ignored = nullptr;
    return kalindo_call_entry_checked(entry, result ? result : &ignored) != 0;
}

namespace {

struct RangeQuery {
    ElfW(Addr) base;
    std::uintptr_t first;
    std::uintptr_t end;
    bool inside;
};

int checkObject(dl_phdr_info* info, size_t, void* data) {
    auto* query = static_cast<RangeQuery*>(data);
    if (info->dlpi_addr != query->base) return 0;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_R)) continue;
        std::uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        std::uintptr_t stop = start + segment.p_memsz;
        if (query->first >= start && query->end <= stop) {
            query->inside = true;
            break;
        }
    }
    // Objects are told apart by their load base; one base belongs to exactly one object.
    return 1;
}

}  // namespace

bool isReadableInsideLibrary(LibraryHandle library, const void* address, long long length) {
    if (!library || length < 0) return false;
    link_map* map = nullptr;
    if (dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map) return false;
    auto first = reinterpret_cast<std::uintptr_t>(address);
    auto count = static_cast<unsigned long long>(length);
    if (count > UINTPTR_MAX - first) return false;
    RangeQuery query{map->l_addr, first, first + static_cast<std::uintptr_t>(count), false};
    dl_iterate_phdr(checkObject, &query);
    return query.inside;
}

}  // namespace platform
