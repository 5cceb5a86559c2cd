/*
 * Validates picture sides and the down-sample factor, throwing std::out_of_range before a caller
 * allocates or stores anything.
 */
#include "picture_size.h"

#include <stdexcept>
#include <string>

#include "toolkit/coloring/rle_compression/rle_constants.h"

namespace Zarn::Game::Coloring::Core {

std::size_t CheckedPictureBytes(std::int32_t width, std::int32_t height) {
  // Checked before multiplying, since two negative sides would give a positive product: -2 x -3 is
  // 6. A zero side passes and gives 0 bytes.
  if (width < 0 || height < 0) {
    throw std::out_of_range("a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels cannot exist");
  }
  // Multiplied in 64 bits: 65536 x 65536 is 4294967296, which overflows 32.
  const std::int64_t bytes = std::int64_t{width} * std::int64_t{height};
  if (bytes > RLECompression::kMaxPictureBytes) {
    throw std::out_of_range("a picture of " + std::to_string(width) + " x " +
                            std::to_string(height) + " pixels is larger than the " +
                            std::to_string(RLECompression::kMaxPictureBytes) + " allowed");
  }
  return static_cast<std::size_t>(bytes);
}

void CheckDownSample(std::int32_t downSample) {
  if (downSample < 1) {
    throw std::out_of_range("down-sample factor " + std::to_string(downSample) + " is below 1");
  }
}

}  // namespace Zarn::Game::Coloring::Core
