// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/library/library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

extern "C" int kalindo_call_entry_checked(void* entry, void** result);

namespace platform {

namespace {

bool readAt(int fd, void* into, std::size_t length, std::uint64_t offset) {
    auto* out = static_cast<char*>(into);
    while (length > 0) {
        const ssize_t got = ::pread(fd, out, length, static_cast<off_t>(offset));
        if (got <= 0) return false;
        out += got;
        length -= static_cast<std::size_t>(got);
        offset += static_cast<std::uint64_t>(got);
    }
    return true;
}

// [offset, offset + length) inside a file of `size` bytes, without overflow.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
    return offset <= size && length <= size - offset;
}

std::string elfProblem(int fd, std::uint64_t size) {
    Elf64_Ehdr header;
    if (size < sizeof header || !readAt(fd, &header, sizeof header, 0)) return "too short for an ELF header";
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return "not an ELF file";
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_machine != EM_X86_64)
        return "not a 64-bit x86 library";
    if (header.e_type != ET_DYN) return "not a shared library";
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0) return "no program headers";
    if (!inside(header.e_phoff, std::uint64_t(header.e_phnum) * sizeof(Elf64_Phdr), size))
        return "program headers beyond the end of the file";
    if (header.e_shnum != 0 &&
        !inside(header.e_shoff, std::uint64_t(header.e_shnum) * header.e_shentsize, size))
        return "section headers beyond the end of the file (truncated)";
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segments.size() * sizeof(Elf64_Phdr), header.e_phoff))
        return "program headers unreadable";
    for (const Elf64_Phdr& segment : segments) {
        if (!inside(segment.p_offset, segment.p_filesz, size))
            return "a segment lies beyond the end of the file (truncated)";
        if (segment.p_type == PT_LOAD && segment.p_filesz > segment.p_memsz) return "a damaged segment";
    }
    return {};
}

}  // namespace

std::string libraryFileProblem(const std::string& path) {
    // Without blocking: a FIFO or a device in the library's place must not hold the program in open().
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return std::strerror(errno);
    std::string problem;
    struct stat info;
    if (::fstat(fd, &info) != 0) {
        problem = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
    } else {
        problem = elfProblem(fd, static_cast<std::uint64_t>(info.st_size));
    }
    ::close(fd);
    return problem;
}

bool pathPresent(const std::string& path) {
    struct stat info;
    return ::lstat(path.c_str(), &info) == 0;
}

LibraryHandle loadLibrary(const std::string& path) {
    if (path.find('/') != std::string::npos) {
        if (std::string problem = libraryFileProblem(path); !problem.empty()) {
            std::fprintf(stderr, "Kalindo: cannot load %s: %s\n", path.c_str(), problem.c_str());
            return nullptr;
        }
    }
    // Bind every symbol now: a module with an unresolved reference should fail here, where the caller
    // reports it, rather than in the middle of an activity.
    LibraryHandle library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        std::fprintf(stderr, "Kalindo: cannot load %s: %s\n", path.c_str(), reason ? reason : "unknown");
    }
    return library;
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
