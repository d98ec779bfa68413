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
    FileId kitFolder{};
    FileId before{};  // the object loaded just before the one being looked at
    std::string beforeName;
    std::set<FileId> files;  // of the objects loaded with the kit or after it
};

bool identify(const char* path, FileId* id) {
    struct stat st {};
    if (!path || !*path || stat(path, &st) != 0) return false;
    *id = {st.st_dev, st.st_ino};
    return true;
}

// The folder a loaded object's file lies in, however its path was written ("./x.dll", "$ORIGIN/..").
bool folderOf(const std::string& path, FileId* id) {
    const std::size_t slash = path.rfind('/');
    return identify(slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash).c_str(), id);
}

bool endsWith(const std::string& s, const char* end) {
    const std::size_t n = std::strlen(end);
    return s.size() >= n && s.compare(s.size() - n, n, end) == 0;
}

// In the dynamic linker's order, which is the order of loading: the program and what it needs, what
// the menu and the subject windows loaded (their backgrounds' library among them), then the first
// activity's module, the kit it brought, and everything the activities brought after them.
int collect(dl_phdr_info* info, size_t, void* data) {
    auto& loaded = *static_cast<Loaded*>(data);
    FileId id;
    if (!identify(info->dlpi_name, &id)) return 0;
    const std::string name = info->dlpi_name;
    if (id == loaded.kit) {
        loaded.afterKit = true;
        // The module whose load brought the kit lies beside it.
        FileId folder;
        if (endsWith(loaded.beforeName, ".dll") && folderOf(loaded.beforeName, &folder) &&
            folder == loaded.kitFolder)
            loaded.files.insert(loaded.before);
    }
    if (loaded.afterKit) loaded.files.insert(id);
    loaded.before = id;
    loaded.beforeName = name;
    return 0;
}

}  // namespace

long releaseCodePages() {
    Dl_info self{};
    if (!dladdr(reinterpret_cast<void*>(&releaseCodePages), &self) || !self.dli_fname) return 0;
    Loaded loaded;
    if (!identify(self.dli_fname, &loaded.kit)) return 0;
    if (!folderOf(self.dli_fname, &loaded.kitFolder)) return 0;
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
