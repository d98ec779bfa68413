// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/picture/picture.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <utility>

#include "platform/picture/picture_decoders.h"

namespace platform {

namespace {

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> prefix) {
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

bool startsWithText(Bytes bytes, const char* text) {
    const std::size_t length = std::strlen(text);
    return bytes.size() >= length && std::memcmp(bytes.data(), text, length) == 0;
}

struct ImmutableRange {
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

std::vector<ImmutableRange>& immutableRanges() {
    static std::vector<ImmutableRange> ranges;
    return ranges;
}

using CacheKey = std::pair<const std::uint8_t*, std::size_t>;

// Embedded assets live for the whole process, so their decoded pictures (and their failures) may too.
std::map<CacheKey, std::shared_ptr<const DecodedPicture>>& decodedCache() {
    static auto* cache = new std::map<CacheKey, std::shared_ptr<const DecodedPicture>>();
    return *cache;
}

std::shared_ptr<const DecodedPicture> decodeUncached(Bytes bytes) {
    const PictureFormat format = detectPictureFormat(bytes);
    switch (format) {
        case PictureFormat::Unknown:
            return nullptr;
        case PictureFormat::Png:
            return picture_detail::decodePng(bytes);
        case PictureFormat::Pcx:
            return picture_detail::decodePcx(bytes);
        default:
            return picture_detail::decodeWithImageReader(bytes, format);
    }
}

}  // namespace

PictureFormat detectPictureFormat(Bytes bytes) {
    if (startsWith(bytes, {0x89, 0x50, 0x4E, 0x47})) return PictureFormat::Png;
    if (startsWithText(bytes, "GIF87a") || startsWithText(bytes, "GIF89a")) return PictureFormat::Gif;
    if (startsWith(bytes, {0xFF, 0xD8})) return PictureFormat::Jpeg;
    if (startsWithText(bytes, "BM")) return PictureFormat::Bmp;
    if (startsWith(bytes, {0x00, 0x00, 0x01, 0x00})) return PictureFormat::Ico;
    if (startsWith(bytes, {0x00, 0x00, 0x02, 0x00})) return PictureFormat::Cur;
    if (bytes.size() >= 3 && bytes[0] == 0x0A && bytes[2] == 0x01) {
        switch (bytes[1]) {
            case 0:
            case 2:
            case 3:
            case 4:
            case 5:
                return PictureFormat::Pcx;
            default:
                break;
        }
    }
    if (startsWith(bytes, {'I', 'I', '*', 0x00}) || startsWith(bytes, {'M', 'M', 0x00, '*'})) {
        return PictureFormat::Tiff;
    }
    return PictureFormat::Unknown;
}

void registerImmutableRange(Bytes range) {
    if (range.empty()) return;
    immutableRanges().push_back({range.data(), range.data() + range.size()});
}

bool isImmutable(Bytes bytes) {
    if (bytes.empty()) return false;
    const std::uint8_t* begin = bytes.data();
    const std::uint8_t* end = begin + bytes.size();
    for (const ImmutableRange& range : immutableRanges()) {
        if (std::less_equal<>()(range.begin, begin) && std::less_equal<>()(end, range.end)) return true;
    }
    return false;
}

std::shared_ptr<const DecodedPicture> decodePicture(Bytes bytes) {
    if (bytes.empty()) return nullptr;
    if (!isImmutable(bytes)) return decodeUncached(bytes);

    auto& cache = decodedCache();
    const CacheKey key{bytes.data(), bytes.size()};
    if (auto found = cache.find(key); found != cache.end()) return found->second;
    auto decoded = decodeUncached(bytes);
    cache.emplace(key, decoded);
    return decoded;
}

}  // namespace platform
