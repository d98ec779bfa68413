// SPDX-License-Identifier: GPL-3.0-or-later
// GBK text for the notification record, through glibc's iconv: Qt's codecs only reach GBK through ICU,
// which a build of Qt need not have.
#include <iconv.h>

#include <algorithm>
#include <cerrno>

#include "platform/tray/notify_icon.h"

namespace platform {

namespace {

// Converts with iconv, replacing what cannot be converted: one input character (as far as the input
// encoding tells its length) becomes `replacement`.
std::string convert(const char* to, const char* from, std::string_view input, std::string_view replacement,
                    std::size_t (*characterLength)(std::string_view rest)) {
    std::string output;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return output;
    output.reserve(input.size() * 2);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char buffer[256];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, out - buffer);
        if (result != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL (a cut-off character at the end): skip one character.
        const std::size_t skip = std::min(inLeft, characterLength({in, inLeft}));
        in += skip;
        inLeft -= skip;
        output.append(replacement);
    }
    iconv_close(cd);
    return output;
}

std::size_t utf8Length(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // A broken sequence is skipped up to the next byte that could start a character.
    for (std::size_t i = 1; i < length && i < rest.size(); ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) return i;
    }
    return length;
}

std::size_t gbkLength(std::string_view rest) {
    const auto lead = static_cast<unsigned char>(rest[0]);
    return lead >= 0x81 && lead <= 0xFE && rest.size() >= 2 ? 2 : 1;
}

}  // namespace

std::string ansiFromUtf8(std::string_view utf8) { return convert("GBK", "UTF-8", utf8, "?", utf8Length); }

std::string utf8FromAnsi(std::string_view ansi) {
    return convert("UTF-8", "GBK", ansi, "\xEF\xBF\xBD", gbkLength);
}

}  // namespace platform
