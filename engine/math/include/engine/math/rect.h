#pragma once

#include "engine/math/vec2.h"

namespace engine {

// An axis-aligned 2D rectangle: position (x, y) is the minimum corner, width
// and height may be negative. == is exact.
struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
      : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
  constexpr Rect(Vec2 position, Vec2 size)
      : x(position.x), y(position.y), width(size.x), height(size.y) {}

  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  constexpr Vec2 position() const { return {x, y}; }
  constexpr Vec2 size() const { return {width, height}; }
  constexpr Vec2 center() const { return {x + width / 2.0f, y + height / 2.0f}; }
  constexpr Vec2 min() const { return {xMin(), yMin()}; }
  constexpr Vec2 max() const { return {xMax(), yMax()}; }
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }

  // Moving one edge keeps the opposite edge where it is.
  constexpr void SetXMin(float value) {
    const float oldMax = xMax();
    x = value;
    width = oldMax - x;
  }
  constexpr void SetYMin(float value) {
    const float oldMax = yMax();
    y = value;
    height = oldMax - y;
  }
  constexpr void SetXMax(float value) { width = value - x; }
  constexpr void SetYMax(float value) { height = value - y; }
  // Keeps the size.
  constexpr void SetCenter(Vec2 value) {
    x = value.x - width / 2.0f;
    y = value.y - height / 2.0f;
  }

  // The minimum edges are inside, the maximum edges are not. With allowInverse
  // a rectangle of negative width or height is treated as its normalised form.
  constexpr bool Contains(Vec2 point, bool allowInverse = false) const {
    const Rect r = allowInverse ? Normalized() : *this;
    return point.x >= r.xMin() && point.x < r.xMax() && point.y >= r.yMin() && point.y < r.yMax();
  }
  // True when the interiors overlap; touching edges do not count.
  constexpr bool Overlaps(const Rect& other, bool allowInverse = false) const {
    const Rect a = allowInverse ? Normalized() : *this;
    const Rect b = allowInverse ? other.Normalized() : other;
    return b.xMax() > a.xMin() && b.xMin() < a.xMax() && b.yMax() > a.yMin() && b.yMin() < a.yMax();
  }

  // The same area with non-negative width and height.
  constexpr Rect Normalized() const {
    Rect r = *this;
    if (r.width < 0.0f) {
      r.x += r.width;
      r.width = -r.width;
    }
    if (r.height < 0.0f) {
      r.y += r.height;
      r.height = -r.height;
    }
    return r;
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
