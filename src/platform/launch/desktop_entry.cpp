// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/launch/desktop_entry.h"

#include <cstdlib>
#include <string>

#include "platform/files/files.h"

namespace platform::desktop {

namespace {

std::vector<std::string> dataDirectories() {
    std::vector<std::string> directories;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (dataHome && *dataHome)
        directories.emplace_back(dataHome);
    else if (home && *home)
        directories.push_back(std::string(home) + "/.local/share");
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::string_view list = dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share";
    while (!list.empty()) {
        auto colon = list.find(':');
        auto entry = list.substr(0, colon);
        if (!entry.empty()) directories.emplace_back(entry);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return directories;
}

std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The escapes every string value of an entry may hold.
std::string unescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (char next = value[++i]) {
            case 's':
                out += ' ';
                break;
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            // Not a general escape: keep it for the Exec quoting rules (\" \` \$ inside quotes).
            default:
                out += '\\';
                out += next;
                break;
        }
    }
    return out;
}

// A relative path that stays below where it starts: no empty, "." or ".." component.
bool staysInside(std::string_view relative) {
    while (true) {
        const auto slash = relative.find('/');
        const auto part = relative.substr(0, slash);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        relative.remove_prefix(slash + 1);
    }
}

}  // namespace

std::string findEntryFile(std::string_view id) {
    if (id.empty() || id.find('/') != std::string_view::npos) return {};
    for (const auto& directory : dataDirectories()) {
        std::string candidate(id);
        // Each '-' may stand for a subdirectory: try the whole name first, then split from the left.
        // The dashes read as separators may spell "..": such a candidate would leave the folder.
        for (;;) {
            std::string path = directory + "/applications/" + candidate;
            if (staysInside(candidate) && fileExists(path)) return path;
            auto dash = candidate.find('-');
            if (dash == std::string::npos) break;
            candidate[dash] = '/';
        }
    }
    return {};
}

std::string readExecLine(const std::string& entryFile) {
    ByteVector bytes = readFile(entryFile);
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool inMainGroup = false;
    while (!text.empty()) {
        auto end = text.find('\n');
        auto line = trimmed(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[') {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        auto equals = line.find('=');
        if (!inMainGroup || equals == std::string_view::npos) continue;
        if (trimmed(line.substr(0, equals)) == "Exec") return unescapeValue(trimmed(line.substr(equals + 1)));
    }
    return {};
}

std::optional<std::vector<std::string>> expandExec(std::string_view exec, const std::string& target) {
    // First the words, each remembering whether any of it was quoted (quoted text holds no field codes).
    struct Word {
        std::string text;
        bool quoted = false;
    };
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < exec.size()) {
        while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
        if (i == exec.size()) break;
        Word word;
        bool started = false;
        while (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') {
            if (exec[i] == '"') {
                word.quoted = true;
                ++i;
                while (i < exec.size() && exec[i] != '"') {
                    if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                    word.text += exec[i++];
                }
                if (i == exec.size()) return std::nullopt;  // no closing quote
                ++i;
            } else {
                word.text += exec[i++];
            }
            started = true;
        }
        if (started) words.push_back(std::move(word));
    }
    if (words.empty()) return std::nullopt;

    std::vector<std::string> argv;
    bool targetPlaced = false;
    for (std::size_t w = 0; w < words.size(); ++w) {
        const auto& word = words[w];
        // Inside quotes nothing is a field code, and the program name is never expanded.
        if (word.quoted || w == 0) {
            argv.push_back(word.text);
            continue;
        }
        std::string expanded;
        bool onlyCodes = true;
        for (std::size_t c = 0; c < word.text.size(); ++c) {
            if (word.text[c] != '%' || c + 1 == word.text.size()) {
                expanded += word.text[c];
                onlyCodes = false;
                continue;
            }
            char code = word.text[++c];
            if (code == '%') {
                expanded += '%';
                onlyCodes = false;
            } else if ((code == 'f' || code == 'F' || code == 'u' || code == 'U') && !targetPlaced) {
                expanded += target;
                targetPlaced = true;
            }
        }
        // A word made of field codes alone that expanded to nothing is no argument at all: an empty
        // address opens the browser without a page rather than with an empty one.
        if (onlyCodes && expanded.empty()) continue;
        argv.push_back(std::move(expanded));
    }
    if (!targetPlaced && !target.empty()) argv.push_back(target);
    return argv;
}

}  // namespace platform::desktop
