// SPDX-License-Identifier: GPL-3.0-or-later
#include "notation.h"

#include <stdexcept>
#include <string>

namespace audio {
namespace {

std::invalid_argument bad(std::string_view token, const char* why) {
    return std::invalid_argument("bad note \"" + std::string(token) + "\": " + why);
}

std::uint32_t durationOf(std::string_view text, std::string_view token) {
    std::uint32_t total = 0;
    while (!text.empty()) {
        const std::size_t plus = text.find('+');
        std::string_view part = text.substr(0, plus);
        text = plus == std::string_view::npos ? std::string_view{} : text.substr(plus + 1);
        if (part.empty()) throw bad(token, "empty duration");
        std::uint32_t ticks = 0;
        switch (part[0]) {
            case 'w':
                ticks = 4 * kTicksPerQuarter;
                break;
            case 'h':
                ticks = 2 * kTicksPerQuarter;
                break;
            case 'q':
                ticks = kTicksPerQuarter;
                break;
            case 'e':
                ticks = kTicksPerQuarter / 2;
                break;
            case 's':
                ticks = kTicksPerQuarter / 4;
                break;
            default:
                throw bad(token, "unknown duration");
        }
        if (part.size() == 2 && part[1] == '.')
            ticks += ticks / 2;
        else if (part.size() != 1)
            throw bad(token, "unknown duration");
        total += ticks;
    }
    return total;
}

}  // namespace

int keyOf(std::string_view pitch) {
    static constexpr int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (pitch.size() < 2 || pitch[0] < 'A' || pitch[0] > 'G') throw bad(pitch, "unknown pitch");
    int key = kSteps[pitch[0] - 'A'];
    std::size_t at = 1;
    if (pitch[at] == '#') {
        ++key;
        ++at;
    } else if (pitch[at] == 'b') {
        --key;
        ++at;
    }
    if (at + 1 != pitch.size() || pitch[at] < '0' || pitch[at] > '8') throw bad(pitch, "unknown octave");
    return key + 12 * (pitch[at] - '0' + 1);
}

Phrase parsePhrase(std::string_view text) {
    Phrase phrase;
    std::uint32_t barStart = 0;
    while (!text.empty()) {
        const std::size_t begin = text.find_first_not_of(' ');
        if (begin == std::string_view::npos) break;
        text.remove_prefix(begin);
        const std::size_t end = text.find(' ');
        const std::string_view token = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end);

        if (token == "|") {
            if (phrase.length - barStart != kTicksPerBar) throw bad(token, "bar is not full");
            barStart = phrase.length;
            continue;
        }
        const std::size_t slash = token.find('/');
        if (slash == std::string_view::npos) throw bad(token, "missing duration");
        const std::string_view pitch = token.substr(0, slash);
        const std::uint32_t length = durationOf(token.substr(slash + 1), token);
        if (pitch != "r") phrase.notes.push_back({phrase.length, length, keyOf(pitch)});
        phrase.length += length;
    }
    return phrase;
}

}  // namespace audio
