// SPDX-License-Identifier: GPL-3.0-or-later
// The cut of tray texts to their record fields (tip 127 bytes, balloon text 255, title 63, each with its
// NUL) over arbitrary UTF-8-ish input: the field must hold the start of the GBK text, zero-filled and
// NUL-terminated, cut as late as fits and never leaving half of a GBK character at the end.
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/tray/notify_icon.h"
#include "tray/tray.h"

namespace {

// True when the GBK text ends in a lead byte whose trail byte was cut away.
bool endsInHalfCharacter(const char* text, std::size_t length) {
    std::size_t i = 0;
    while (i < length) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0x81 && lead <= 0xFE) {
            if (i + 1 >= length) return true;
            i += 2;
        } else {
            ++i;
        }
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view utf8(reinterpret_cast<const char*>(data), size);
    const std::string gbk = platform::ansiFromUtf8(utf8);
    for (std::size_t fieldSize : {128u, 256u, 64u, 1u, 2u}) {
        std::vector<char> field(fieldSize + 16, '\x7f');
        CopyTrayText(field.data(), fieldSize, utf8);
        // The field is the start of the converted text, then zeros to its end (the text itself may hold
        // NULs: a reader stops at the first, and the bytes after it are the text's, not garbage).
        std::size_t length = fieldSize;
        while (length > 0 && field[length - 1] == '\0') --length;
        if (field[fieldSize - 1] != '\0') std::abort();
        if (length > gbk.size() || std::memcmp(field.data(), gbk.data(), length) != 0) std::abort();
        // Nothing past the field is touched.
        for (std::size_t i = fieldSize; i < field.size(); ++i) {
            if (field[i] != '\x7f') std::abort();
        }
        if (endsInHalfCharacter(field.data(), length)) std::abort();
        // Cut no earlier than it had to be: the next character would not have fitted.
        while (length < gbk.size() && gbk[length] == '\0' && length < fieldSize - 1) ++length;
        if (length < gbk.size() && gbk[length] != '\0') {
            const auto lead = static_cast<unsigned char>(gbk[length]);
            const std::size_t next = lead >= 0x81 && lead <= 0xFE && length + 1 < gbk.size() ? 2 : 1;
            if (length + next <= fieldSize - 1) std::abort();
        }
    }
    return 0;
}
