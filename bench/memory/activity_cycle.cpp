// SPDX-License-Identifier: GPL-3.0-or-later
// Memory of activities opened and closed in one process, as the launcher does it: each module loaded
// once and kept, its entry called on the GUI thread from an event handler over a stand-in subject
// window, the activity closed after a while from outside. Prints the resident and anonymous memory at
// the start, with the first activity open, after it closed, and after every pass over all of them.
//   activity-cycle PASSES OPEN_MS FILE:ENTRY...   (run from the run directory)
#include <dlfcn.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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

// With ACTIVITY_CYCLE_MAPS set: the mappings holding the most resident memory, to see what stays.
void reportMappings() {
    if (!std::getenv("ACTIVITY_CYCLE_MAPS")) return;
    std::ifstream in("/proc/self/smaps");
    std::string line, name;
    std::vector<std::pair<long, std::string>> rows;
    while (std::getline(in, line)) {
        if (line.find('-') < line.find(' ') && line.find(':') > line.find(' ')) {
            const auto space = line.find("  ");
            name = line.substr(0, line.find(' ')) +
                   (space == std::string::npos ? " [anon]"
                                               : " " + line.substr(line.find_first_not_of(' ', space)));
        } else if (line.rfind("Rss:", 0) == 0) {
            rows.push_back({std::atol(line.c_str() + 4), name});
        }
    }
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (size_t i = 0; i < rows.size() && i < 25; ++i)
        std::printf("  %8ld kB  %s\n", rows[i].first, rows[i].second.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: activity-cycle PASSES OPEN_MS FILE:ENTRY...\n");
        return 2;
    }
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

    QTimer::singleShot(300, &parent, [&] {
        report("start (libraries loaded)");
        for (int pass = 1; pass <= passes; ++pass) {
            for (size_t i = 0; i < entries.size(); ++i) {
                parent.activateWindow();
                const bool first = pass == 1 && i == 0;
                // Closed from outside once it has settled, as a child's press on its exit would; again
                // while anything modal (a box the activity opened) is still up.
                QTimer closer;
                QObject::connect(&closer, &QTimer::timeout, &app, [first, &closer] {
                    if (first && closer.property("reported").isNull()) {
                        report("first activity open");
                        closer.setProperty("reported", true);
                    }
                    if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
                });
                closer.start(openMs);
                entries[i]();
                if (first) report("first activity closed");
            }
            char label[64];
            std::snprintf(label, sizeof label, "after pass %d over %zu", pass, entries.size());
            if (pass == 1 || pass == passes || pass % 5 == 0) report(label);
        }
        reportMappings();
        app.quit();
    });
    return app.exec();
}
