// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the module binding tests: library copies in a private run directory, the record
// the test libraries keep (tests/testlibs/record.h), and the process's own map of loaded files.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/test_support.h"

namespace moduletest {

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of /proc/self/maps that mention `needle` (a library path): empty when it is not mapped.
inline std::string MappedLines(const std::string& needle) {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line)) {
        if (line.find(needle) != std::string::npos) found += line + "\n";
    }
    return found;
}

inline bool IsMapped(const std::string& path) { return !MappedLines(path).empty(); }

// How many lines of `text` are exactly `line`.
inline int CountLines(const std::string& text, const std::string& line) {
    std::istringstream in(text);
    std::string current;
    int count = 0;
    while (std::getline(in, current)) count += current == line;
    return count;
}

// Copies a test library into `directory` under `name`. A copy, not a link: the loader tells libraries
// apart by file, so each copy is a library of its own.
inline std::string PlaceLibrary(const std::string& testLibrary, const std::string& directory,
                                const std::string& name) {
    std::string target = directory + "/" + name;
    std::filesystem::copy_file(testsupport::testLibraryPath(testLibrary), target,
                               std::filesystem::copy_options::overwrite_existing);
    return target;
}

}  // namespace moduletest
