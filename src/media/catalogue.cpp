// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/catalogue.h"

#include "platform/picture/picture.h"

namespace media {

platform::Bytes findAsset(std::string_view name) {
    for (const Asset& asset : kCatalogue) {
        if (asset.name == name) return *asset.bytes;
    }
    return {};
}

void registerAssetsWithPlatform() { platform::registerImmutableRange(allAssetBytes()); }

}  // namespace media
