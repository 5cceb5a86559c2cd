#pragma once

// Small line-art pictures for tests, drawn as text and encoded in the one-byte run format.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace TuffinWickley::Minigames::Coloring::testing {

// One value per pixel, row by row from the bottom row, as the asset decodes it.
struct Picture {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> values;
};

// Rows as they are seen, top row first: '#' is ink (0), '1' and '2' are edge values, '.' is
// paper (3).
inline Picture Drawn(std::initializer_list<std::string_view> rowsTopFirst) {
  Picture picture;
  picture.height = static_cast<std::int32_t>(rowsTopFirst.size());
  picture.width = static_cast<std::int32_t>(rowsTopFirst.begin()->size());
  picture.values.resize(static_cast<std::size_t>(picture.width) * rowsTopFirst.size());
  std::size_t y = rowsTopFirst.size();
  for (const std::string_view row : rowsTopFirst) {
    --y;
    if (row.size() != static_cast<std::size_t>(picture.width)) {
      throw std::invalid_argument("rows of a drawn picture have one width");
    }
    for (std::size_t x = 0; x < row.size(); ++x) {
      const char c = row[x];
      picture.values[y * row.size() + x] =
          static_cast<std::uint8_t>(c == '#' ? 0 : c == '.' ? 3 : c - '0');
    }
  }
  return picture;
}

// Per-pixel numbers written top row first, flattened bottom row first.
inline std::vector<int> TopFirst(std::initializer_list<std::initializer_list<int>> rows) {
  std::vector<int> flat;
  for (auto row = rows.end(); row != rows.begin();) {
    --row;
    flat.insert(flat.end(), row->begin(), row->end());
  }
  return flat;
}

// The run section: a little-endian int32 count, then one byte per run, value << 6 | length - 1.
inline std::vector<std::uint8_t> WithCount(std::int32_t count,
                                           std::initializer_list<std::uint8_t> runs) {
  const auto bits = static_cast<std::uint32_t>(count);
  std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
                                  static_cast<std::uint8_t>(bits >> 16),
                                  static_cast<std::uint8_t>(bits >> 24)};
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

inline constexpr std::uint8_t RunByte(std::uint8_t value, int length) {
  return static_cast<std::uint8_t>(value << 6 | (length - 1));
}

// The values as runs of at most 64 equal values.
inline std::vector<std::uint8_t> Encoded(const std::vector<std::uint8_t>& values) {
  std::vector<std::uint8_t> runs;
  for (std::size_t i = 0; i < values.size();) {
    std::size_t length = 1;
    while (i + length < values.size() && length < 64 && values[i + length] == values[i]) ++length;
    runs.push_back(RunByte(values[i], static_cast<int>(length)));
    i += length;
  }
  std::vector<std::uint8_t> bytes = WithCount(static_cast<std::int32_t>(runs.size()), {});
  bytes.insert(bytes.end(), runs.begin(), runs.end());
  return bytes;
}

}  // namespace TuffinWickley::Minigames::Coloring::testing
