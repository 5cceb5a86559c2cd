#include "engine/animation/animator_hash.h"

#include <zlib.h>

#include <cstdint>

namespace engine {

int AnimatorStringToHash(std::string_view text) {
  // zlib takes the length as uInt; names are short, but feed long texts in pieces all the same.
  uLong crc = crc32(0L, Z_NULL, 0);
  const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
  std::size_t left = text.size();
  while (left > 0) {
    const uInt chunk = left > 0x40000000u ? 0x40000000u : static_cast<uInt>(left);
    crc = crc32(crc, bytes, chunk);
    bytes += chunk;
    left -= chunk;
  }
  return static_cast<int>(static_cast<std::uint32_t>(crc));
}

}  // namespace engine
