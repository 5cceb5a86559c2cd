#pragma once

#include <string_view>

namespace engine {

// The animator's name-to-hash function: CRC-32 (zlib polynomial) of the UTF-8 bytes, read as a
// signed 32-bit integer. Stored records and content keep these numbers, so it must never change.
// "Base Layer.Idle" gives 1432961145 and "Idle" gives 2081823275; the empty text gives 0.
int AnimatorStringToHash(std::string_view text);

}  // namespace engine
