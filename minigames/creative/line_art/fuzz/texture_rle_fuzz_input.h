#pragma once

// How the line-art fuzz target reads its input, shared with the test that keeps its seeds
// honest: _width, _height and _bpp as little-endian int32s, a byte counting the region indices
// to hide, those indices as little-endian int32s, and the rest as _data.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace TuffinWickley::Minigames::Coloring::fuzz {

struct FuzzPicture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t bpp = 0;
  std::vector<std::int32_t> hidden;
  std::span<const std::uint8_t> data;
};

inline std::int32_t ReadInt32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) |
                                   static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                                   static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                                   static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// None when the input is shorter than its own header.
inline std::optional<FuzzPicture> ReadFuzzPicture(std::span<const std::uint8_t> input) {
  constexpr std::size_t kFields = 12;
  if (input.size() < kFields + 1) return std::nullopt;
  FuzzPicture picture;
  picture.width = ReadInt32(input, 0);
  picture.height = ReadInt32(input, 4);
  picture.bpp = ReadInt32(input, 8);
  const std::size_t hidden = input[kFields];
  std::size_t at = kFields + 1;
  if (input.size() < at + 4 * hidden) return std::nullopt;
  for (std::size_t i = 0; i < hidden; ++i, at += 4) picture.hidden.push_back(ReadInt32(input, at));
  picture.data = input.subspan(at);
  return picture;
}

}  // namespace TuffinWickley::Minigames::Coloring::fuzz
