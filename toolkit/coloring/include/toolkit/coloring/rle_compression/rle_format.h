#pragma once

#include <cstdint>

namespace Zarn::Game::Coloring::Core::RLECompression {

// The run encoding of a line-art file, stored as its first signed 32-bit field. Any other value
// is legal in a file and selects RLE256, like None; a writer stores the value as it was given.
enum class RLEFormat : std::int32_t {
  None = 0,
  RLE256 = 1,
  RLE64 = 2,
  RLEAdaptive2Bpp = 3,
  RLEAdaptive4Bpp = 4,
};

}  // namespace Zarn::Game::Coloring::Core::RLECompression
