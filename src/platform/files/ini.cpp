// SPDX-License-Identifier: GPL-3.0-or-later
// The INI read with the lookup rules of the classic profile read, on top of inih.
//
// inih alone does not read the way those files were always read: it cuts lines at a fixed 200 bytes
// (the rest of a long line then comes back as a bogus key), strips " ;" comments from values, splits
// keys at ':' and joins indented lines to the previous value. So the file is handed to inih one shaped
// line at a time: a key line reaches it as "key=<number>", the number naming the raw value kept aside,
// so values of any length and content come through whole; indentation is taken off so that no line
// continues another one. inih still finds the sections, the keys and the comments.
#include "platform/launch/shell.h"

#include <ini.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace platform {

namespace {

// The classic read fills a 10240-byte buffer and keeps the last byte for the terminating zero.
constexpr std::size_t kMaxValueBytes = 10239;

// The web-link file holds one short value. Only its beginning is read: a file of many megabytes
// (a mistake or an attack) must not cost memory and seconds on the UI thread.
constexpr std::size_t kMaxIniBytes = 64 * 1024;

// inih keeps section names in a 50-byte buffer; a longer name would be cut and could then match a
// shorter one, so such sections are made unmatchable instead.
constexpr std::size_t kMaxSectionBytes = 49;

// A marker no lookup can ask for; it stands in for a section whose name inih cannot hold.
constexpr std::string_view kUnmatchableSection = "[\x1f]";

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    auto first = text.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    auto last = text.find_last_not_of(kSpace);
    return text.substr(first, last - first + 1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Cuts at most `limit` bytes, stepping back to the start of a UTF-8 sequence that the cut would split,
// so the result never ends in half a character. Bytes that are not UTF-8 are cut where the limit falls.
std::string cutToLimit(std::string_view value, std::size_t limit) {
    if (value.size() <= limit) return std::string(value);
    auto isContinuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    std::size_t start = limit;
    while (start > 0 && limit - start < 3 && isContinuation(static_cast<unsigned char>(value[start])))
        --start;
    unsigned char lead = static_cast<unsigned char>(value[start]);
    std::size_t length = (lead & 0xE0) == 0xC0   ? 2
                         : (lead & 0xF0) == 0xE0 ? 3
                         : (lead & 0xF8) == 0xF0 ? 4
                                                 : 0;
    std::size_t cut = (length != 0 && start < limit && start + length > limit) ? start : limit;
    return std::string(value.substr(0, cut));
}

struct Lookup {
    std::string_view section;
    std::string_view key;

    std::string text;  // the whole file
    std::size_t position = 0;
    bool firstLine = true;

    // The raw text after '=' of every key line handed to inih so far, by the number inih sees instead.
    std::vector<std::string_view> values;
    // Which section line each key line followed, to tell two sections of the same name apart: only the
    // first section of the wanted name is searched.
    std::vector<int> sectionOfValue;
    int sectionSerial = 0;
    int wantedSectionSerial = -1;

    bool found = false;
    std::string result;
};

// Shapes one physical line for inih. Returns the text to hand over (possibly empty).
std::string shapeLine(Lookup& lookup, std::string_view line) {
    line = trimmed(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') return {};
    if (line.front() == '[') {
        ++lookup.sectionSerial;
        auto close = line.find(']');
        if (close == std::string_view::npos) return {};
        auto name = trimmed(line.substr(1, close - 1));
        // inih would also end the name at a comment (" ;") inside the brackets and keep the old section.
        if (name.size() > kMaxSectionBytes || name.find('\x1f') != std::string_view::npos ||
            name.find(" ;") != std::string_view::npos || name.find("\t;") != std::string_view::npos)
            return std::string(kUnmatchableSection);
        if (lookup.wantedSectionSerial < 0 && equalIgnoringCase(name, lookup.section))
            lookup.wantedSectionSerial = lookup.sectionSerial;
        return "[" + std::string(name) + "]";
    }
    auto equals = line.find('=');
    if (equals == std::string_view::npos) return {};
    auto name = trimmed(line.substr(0, equals));
    // inih would split a name at ':' or stop at a NUL byte; such a key cannot be looked up faithfully.
    if (name.empty() || name.find_first_of(std::string_view(":\0", 2)) != std::string_view::npos) return {};
    lookup.values.push_back(line.substr(equals + 1));
    lookup.sectionOfValue.push_back(lookup.sectionSerial);
    return std::string(name) + "=" + std::to_string(lookup.values.size() - 1);
}

char* readShapedLine(char* buffer, int size, void* stream) {
    auto& lookup = *static_cast<Lookup*>(stream);
    if (lookup.found) return nullptr;
    while (lookup.position < lookup.text.size()) {
        auto end = lookup.text.find('\n', lookup.position);
        if (end == std::string::npos) end = lookup.text.size();
        std::string_view line(lookup.text.data() + lookup.position, end - lookup.position);
        lookup.position = end + 1;
        if (lookup.firstLine && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
        lookup.firstLine = false;

        std::string shaped = shapeLine(lookup, line);
        // A key name too long for inih's line buffer could never match a name a caller asks for.
        if (shaped.size() + 1 > static_cast<std::size_t>(size)) continue;
        std::memcpy(buffer, shaped.c_str(), shaped.size() + 1);
        return buffer;
    }
    return nullptr;
}

int onKey(void* user, const char* section, const char* name, const char* value) {
    auto& lookup = *static_cast<Lookup*>(user);
    if (lookup.found || !equalIgnoringCase(section, lookup.section) || !equalIgnoringCase(name, lookup.key))
        return 1;
    std::size_t index = std::strtoul(value, nullptr, 10);
    if (index >= lookup.values.size() || lookup.sectionOfValue[index] != lookup.wantedSectionSerial) return 1;

    auto raw = trimmed(lookup.values[index]);
    if (raw.size() >= 2 && (raw.front() == '"' || raw.front() == '\'') && raw.back() == raw.front())
        raw = raw.substr(1, raw.size() - 2);
    lookup.result = cutToLimit(raw, kMaxValueBytes);
    lookup.found = true;
    return 1;
}

}  // namespace

std::string readIniValue(const std::string& path, const std::string& section, const std::string& key) {
    if (section.empty() || key.empty()) return {};
    ByteVector bytes = readFileHead(path, kMaxIniBytes);
    if (bytes.empty()) return {};

    Lookup lookup;
    lookup.section = section;
    lookup.key = key;
    lookup.text.assign(bytes.begin(), bytes.end());
    ini_parse_stream(readShapedLine, &lookup, onKey, &lookup);
    return lookup.result;
}

}  // namespace platform
