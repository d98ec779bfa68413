// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of activities opened and closed in one process, as the launcher does it: each module loaded
// once and kept, its entry called on the GUI thread from an event handler over a stand-in subject
// window, the activity closed after a while from outside. Prints the resident and anonymous memory at
// the start, with the first activity open, after it closed, and after every pass over all of them.
//   activity-cycle PASSES OPEN_MS FILE:ENTRY...   (run from the run directory)
// ACTIVITY_CYCLE_ARENAS set: the allocator's own choice of arenas, per thread, instead of the launcher's
// one heap.
#include <dlfcn.h>
#include <malloc.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Resident and anonymous memory of this process in MB.
std::pair<double, double> memory() {
    std::ifstream in("/proc/self/smaps_rollup");
    std::string key;
    double rss = 0, anon = 0;
    while (in >> key) {
        long kb = 0;
        if (key == "Rss:" && in >> kb) rss = kb / 1024.0;
        if (key == "Anonymous:" && in >> kb) anon = kb / 1024.0;
        in.ignore(1 << 20, '\n');
    }
    return {rss, anon};
}

void report(const char* when) {
    const auto [rss, anon] = memory();
    std::printf("%-34s RSS %7.1f MB  anonymous %7.1f MB\n", when, rss, anon);
    std::fflush(stdout);
}

// What one mapping (or all mappings of one file) holds, in kB: resident, of it anonymous (written
// copies, heap), clean pages only this process maps, and pages other processes map too.
struct Held {
    long rss = 0, anonymous = 0, privateClean = 0, shared = 0;
};

// Held by what is mapped: a file, the heap, anonymous mappings. With `large`, the anonymous mappings
// of over 512 kB one by one (a thread's arena starts at a multiple of 64 MB).
std::map<std::string, Held> residentByMapping(std::vector<std::pair<long, std::string>>* large = nullptr) {
    std::ifstream in("/proc/self/smaps");
    std::string line, name;
    std::map<std::string, Held> byName;
    Held* current = nullptr;
    while (std::getline(in, line)) {
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
            // "start-end perms offset dev inode   name": the name is whatever follows the inode.
            std::istringstream fields(line);
            std::string range, perms, offset, dev, inode;
            fields >> range >> perms >> offset >> dev >> inode;
            name.clear();
            std::getline(fields >> std::ws, name);
            if (name.empty()) name = "[anon] " + range;
            current = &byName[name.rfind("[anon] ", 0) == 0 ? std::string("[anon]") : name];
            continue;
        }
        if (!current) continue;
        const auto field = [&line](const char* key) {
            return line.rfind(key, 0) == 0 ? std::atol(line.c_str() + std::strlen(key)) : -1;
        };
        if (long kb = field("Rss:"); kb >= 0) {
            current->rss += kb;
            if (large && kb > 512 && name.rfind("[anon] ", 0) == 0) large->push_back({kb, name});
        } else if (long kb = field("Anonymous:"); kb >= 0) {
            current->anonymous += kb;
        } else if (long kb = field("Private_Clean:"); kb >= 0) {
            current->privateClean += kb;
        } else if (long kb = field("Shared_Clean:"); kb >= 0) {
            current->shared += kb;
        } else if (long kb = field("Shared_Dirty:"); kb >= 0) {
            current->shared += kb;
        }
    }
    return byName;
}

// With ACTIVITY_CYCLE_MAPS set: what grew since `before` (resident memory by mapping, most first, with
// what kind of pages it is), to see what stays; and the allocator's own view: bytes handed out and
// bytes it keeps free.
void reportMappings(const std::map<std::string, Held>& before) {
    if (!std::getenv("ACTIVITY_CYCLE_MAPS")) return;
    std::vector<std::pair<Held, std::string>> rows;
    std::vector<std::pair<long, std::string>> large;
    Held total;
    for (const auto& [mapped, now] : residentByMapping(&large)) {
        const auto was = before.find(mapped);
        const Held then = was == before.end() ? Held{} : was->second;
        const Held grown{now.rss - then.rss, now.anonymous - then.anonymous,
                         now.privateClean - then.privateClean, now.shared - then.shared};
        total.rss += grown.rss;
        total.anonymous += grown.anonymous;
        total.privateClean += grown.privateClean;
        total.shared += grown.shared;
        rows.push_back({grown, mapped});
    }
    std::sort(rows.begin(), rows.end(),
              [](const auto& a, const auto& b) { return a.first.rss > b.first.rss; });
    std::printf("  grown since the start, kB:   resident  anonymous  private-clean  shared\n");
    std::printf("  %-28s %+8ld   %+8ld       %+8ld  %+6ld\n", "(all)", total.rss, total.anonymous,
                total.privateClean, total.shared);
    for (size_t i = 0; i < rows.size() && i < 25; ++i) {
        const Held& g = rows[i].first;
        std::printf("  %+8ld %+8ld %+8ld %+8ld  %s\n", g.rss, g.anonymous, g.privateClean, g.shared,
                    rows[i].second.c_str());
    }
    for (const auto& [kb, mapped] : large) std::printf("  %8ld kB  %s\n", kb, mapped.c_str());
    const struct mallinfo2 info = mallinfo2();
    std::printf("  allocator: %.1f MB in use, %.1f MB free in its arenas, %.1f MB in its own mappings\n",
                info.uordblks / 1048576.0, info.fordblks / 1048576.0, info.hblkhd / 1048576.0);
    // Of that in use, the learning record's database library (its page cache grows with the file).
    if (void* sqlite = dlopen("libsqlite3.so.0", RTLD_NOW | RTLD_NOLOAD)) {
        if (auto used = reinterpret_cast<long long (*)()>(dlsym(sqlite, "sqlite3_memory_used")))
            std::printf("  of it SQLite: %.1f MB\n", used() / 1048576.0);
        dlclose(sqlite);
    }
    std::printf("  espeak-ng loaded: %s\n", [] {
        void* espeak = dlopen("libespeak-ng.so.1", RTLD_NOW | RTLD_NOLOAD);
        if (espeak) dlclose(espeak);
        return espeak ? "yes" : "no";
    }());
}

// The kit gives the font engines back a while after the last activity closed, when none opened since
// (content/kit/src/ui/idle_release.h, 10 s): a reading "after it closed" is taken once that is past,
// as a child sitting at the menu would find it.
void sitAtTheMenu() {
    QEventLoop loop;
    QTimer::singleShot(11000, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: activity-cycle PASSES OPEN_MS FILE:ENTRY...\n");
        return 2;
    }
    // As the launcher's main does (src/app/main.cpp): one heap for every thread.
    if (!std::getenv("ACTIVITY_CYCLE_ARENAS")) mallopt(M_ARENA_MAX, 1);
    QApplication app(argc, argv);
    const int passes = std::atoi(argv[1]);
    const int openMs = std::atoi(argv[2]);
    std::vector<void (*)()> entries;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto colon = arg.find(':');
        void* library = dlopen(("./" + arg.substr(0, colon)).c_str(), RTLD_NOW | RTLD_LOCAL);
        auto entry =
            library ? reinterpret_cast<void (*)()>(dlsym(library, arg.substr(colon + 1).c_str())) : nullptr;
        if (!entry) {
            std::fprintf(stderr, "activity-cycle: no %s\n", arg.c_str());
            return 1;
        }
        entries.push_back(entry);
    }
    QWidget parent;
    parent.resize(900, 675);
    parent.show();

    // One activity per turn of the main loop, as the launcher calls an entry from a button's click
    // and then returns to its loop (where what the activity left for deletion goes); a reading due after
    // an activity is taken at the start of the next turn, after that.
    std::map<std::string, Held> atStart;
    int pass = 1;
    size_t next = 0;
    std::string due;  // a reading to take before the next activity
    std::function<void()> step = [&] {
        if (!due.empty()) {
            sitAtTheMenu();
            report(due.c_str());
            due.clear();
        }
        if (pass > passes) {
            reportMappings(atStart);
            // With ACTIVITY_CYCLE_EXIT_NOW set: ended here, before anything is destroyed, so that a heap
            // profiler (heaptrack) counts everything still held as "leaked": two runs of different pass
            // counts compared show what grows from pass to pass.
            if (std::getenv("ACTIVITY_CYCLE_EXIT_NOW")) {
                std::fflush(stdout);
                std::_Exit(0);
            }
            app.quit();
            return;
        }
        parent.activateWindow();
        const bool first = pass == 1 && next == 0;
        // Closed from outside once it has settled, as a child's press on its exit would; again while
        // anything modal (a box the activity opened) is still up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, &app, [first, &closer] {
            if (first && closer.property("reported").isNull()) {
                report("first activity open");
                closer.setProperty("reported", true);
            }
            if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        });
        closer.start(openMs);
        entries[next]();
        if (first) due = "first activity closed";
        if (++next == entries.size()) {
            char label[64];
            std::snprintf(label, sizeof label, "after pass %d over %zu", pass, entries.size());
            if (pass == 1 || pass == passes || pass % 5 == 0) due = label;
            next = 0;
            ++pass;
        }
        QTimer::singleShot(0, &parent, step);
    };
    QTimer::singleShot(300, &parent, [&] {
        report("start (libraries loaded)");
        atStart = residentByMapping();
        step();
    });
    return app.exec();
}
