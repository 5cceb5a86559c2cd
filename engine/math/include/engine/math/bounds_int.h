#pragma once

#include <cstdint>

namespace engine {

// A point of a plane grid (a pixel, a cell): two 32-bit integers. == is exact.
struct Vec2Int {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Vec2Int() = default;
  constexpr Vec2Int(std::int32_t xValue, std::int32_t yValue) : x(xValue), y(yValue) {}

  friend constexpr bool operator==(Vec2Int, Vec2Int) = default;
};

// A point of a grid: three 32-bit integers. == is exact.
struct Vec3Int {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  constexpr Vec3Int() = default;
  constexpr Vec3Int(std::int32_t xValue, std::int32_t yValue, std::int32_t zValue = 0)
      : x(xValue), y(yValue), z(zValue) {}

  friend constexpr bool operator==(Vec3Int, Vec3Int) = default;
};

// An integer box: its minimum corner and its size, each three 32-bit integers, kept as given.
struct BoundsInt {
  Vec3Int position;
  Vec3Int size;

  constexpr BoundsInt() = default;
  constexpr BoundsInt(Vec3Int positionValue, Vec3Int sizeValue)
      : position(positionValue), size(sizeValue) {}

  friend constexpr bool operator==(const BoundsInt&, const BoundsInt&) = default;
};

}  // namespace engine
