// SPDX-License-Identifier: GPL-3.0-or-later
// The pages of code and constants that the activities touched, taken out of this process's page
// tables while the child is at the menu. They are clean copies of the library files (the page cache
// keeps them, shared and reclaimable by the kernel at any time): the next activity maps them back on
// its first touch of each page, without reading the disk while they are still cached.
#include <dlfcn.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "ui/idle_release.h"

namespace kit::idle {

namespace {

using FileId = std::pair<dev_t, ino_t>;

struct Loaded {
    FileId kit{};
    bool afterKit = false;
    std::string kitFolder;
    std::set<FileId> files;  // of the objects loaded with the kit or after it, and the kit's folder's
};

bool identify(const char* path, FileId* id) {
    struct stat st {};
    if (!path || !*path || stat(path, &st) != 0) return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

// In the dynamic linker's order, which is the order of loading: the program and what it needs first,
// the kit (with the first module) and everything the activities brought after it.
int collect(dl_phdr_info* info, size_t, void* data) {
    auto& loaded = *static_cast<Loaded*>(data);
    FileId id;
    if (!identify(info->dlpi_name, &id)) return 0;
    if (id == loaded.kit) loaded.afterKit = true;
    const std::string name = info->dlpi_name;
    // The activity modules lie beside the kit; the one whose load brought the kit came just before it.
    const bool beside = name.size() > 4 && name.compare(name.size() - 4, 4, ".dll") == 0 &&
                        name.rfind(loaded.kitFolder, 0) == 0;
    if (loaded.afterKit || beside) loaded.files.insert(id);
    return 0;
}

}  // namespace

long releaseCodePages() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&releaseCodePages), &self) || !self.dli_fname) return 0;
    Loaded loaded;
    if (!identify(self.dli_fname, &loaded.kit)) return 0;
    const std::string kitPath = self.dli_fname;
    loaded.kitFolder = kitPath.substr(0, kitPath.rfind('/') + 1);
    dl_iterate_phdr(collect, &loaded);
    FileId program;
    if (identify("/proc/self/exe", &program)) loaded.files.erase(program);

    std::FILE* smaps = std::fopen("/proc/self/smaps", "re");
    if (!smaps) return 0;
    // One mapping at a time: its range and file, then its page counts; it is let go of when its
    // last count has been read.
    struct Mapping {
        unsigned long start = 0, end = 0;
        bool eligible = false;
        long rss = 0, anonymous = -1, locked = -1;
    } m;
    long released = 0;
    auto settle = [&] {
        // Only pages no one wrote: a read-only mapping with no anonymous (copied) page, so each page
        // comes back exactly as it was, from the file. Relocated constants (RELRO) have copies and
        // are left alone.
        if (m.eligible && m.rss > 0 && m.anonymous == 0 && m.locked == 0 &&
            madvise(reinterpret_cast<void*>(m.start), m.end - m.start, MADV_DONTNEED) == 0)
            released += m.rss;
        m = Mapping{};
    };
    char line[4096];
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0, offset = 0, inode = 0;
        unsigned major = 0, minor = 0;
        char perms[8] = {};
        if (std::sscanf(line, "%lx-%lx %7s %lx %x:%x %lu", &start, &end, perms, &offset, &major, &minor,
                        &inode) == 7) {
            settle();
            m.start = start;
            m.end = end;
            m.eligible = inode != 0 && perms[1] != 'w' && perms[0] == 'r' &&
                         loaded.files.count({makedev(major, minor), ino_t(inode)}) > 0;
            continue;
        }
        long kb = 0;
        if (std::sscanf(line, "Rss: %ld kB", &kb) == 1) m.rss = kb;
        if (std::sscanf(line, "Anonymous: %ld kB", &kb) == 1) m.anonymous = kb;
        if (std::sscanf(line, "Locked: %ld kB", &kb) == 1) m.locked = kb;
    }
    settle();
    std::fclose(smaps);
    return released;
}

}  // namespace kit::idle
