#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

// Builds line-art files byte by byte, so tests state exactly what a file holds.
namespace Zarn::Game::Coloring::Core::testing {

inline void AppendInt32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  }
}

// format, DownSample, Width, Height, palette count, colours, run count, then the run bytes.
inline std::vector<std::uint8_t> LineArtFile(std::int32_t format, std::int32_t downSample,
                                             std::int32_t width, std::int32_t height,
                                             std::initializer_list<std::uint32_t> palette,
                                             std::int32_t runCount,
                                             std::initializer_list<std::uint8_t> runs) {
  std::vector<std::uint8_t> bytes;
  for (const std::int32_t field : {format, downSample, width, height}) {
    AppendInt32(bytes, static_cast<std::uint32_t>(field));
  }
  AppendInt32(bytes, static_cast<std::uint32_t>(palette.size()));
  for (const std::uint32_t color : palette) AppendInt32(bytes, color);
  AppendInt32(bytes, static_cast<std::uint32_t>(runCount));
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

}  // namespace Zarn::Game::Coloring::Core::testing
