// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// A view of a whole file held in memory (picture bytes, sound bytes, an icon file). Receivers copy or
// decode what they keep; the view itself is never stored.
using Bytes = std::span<const std::uint8_t>;

// Bytes owned by the caller, e.g. a file read from disk or a resource block copied out of a library.
using ByteVector = std::vector<std::uint8_t>;

}  // namespace platform
