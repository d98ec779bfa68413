// SPDX-License-Identifier: GPL-3.0-or-later
// The INI read over arbitrary file contents. The first bytes of the input choose the section and key
// asked for (up to a NUL each), the rest is the file. The read works on files only, so the input is
// written to one; a value found must come from the file and respect the classic length limit.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/launch/shell.h"

namespace {

std::string takeField(std::string_view& input) {
    const std::size_t end = input.find('\0');
    std::string field(input.substr(0, std::min<std::size_t>(end, 64)));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return field;
}

const std::string& scratchFile() {
    static const std::string path = [] {
        char name[] = "/tmp/kalindo-fuzz-ini-XXXXXX";
        const int fd = mkstemp(name);
        if (fd < 0) std::abort();
        close(fd);
        return std::string(name);
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string section = takeField(input);
    const std::string key = takeField(input);

    std::FILE* file = std::fopen(scratchFile().c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(input.data(), 1, input.size(), file);
    std::fclose(file);

    const std::string value = platform::readIniValue(scratchFile(), section, key);
    if (value.size() > 10239) std::abort();
    if (!value.empty() && (section.empty() || key.empty())) std::abort();
    // A value (quotes and surrounding space aside) is a piece of one line of the file.
    if (!value.empty() &&
        (value.find('\n') != std::string::npos || input.find(value) == std::string_view::npos))
        std::abort();
    return 0;
}
