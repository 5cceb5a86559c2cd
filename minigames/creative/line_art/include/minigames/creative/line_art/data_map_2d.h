#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/math/bounds_int.h"

namespace TuffinWickley::Minigames::Coloring {

// A width x height view over a flat array it does not own, row by row: element (x, y) is
// data[y * width + x]. Element access does not test bounds; callers test with Check first.
template <class T>
class DataMap2D {
 public:
  // `data` holds at least width * height elements.
  DataMap2D(std::span<T> data, std::int32_t width, std::int32_t height)
      : _data(data), _width(width), _height(height) {}

  std::int32_t Width() const { return _width; }
  std::int32_t Height() const { return _height; }

  T& operator()(std::int32_t x, std::int32_t y) const { return _data[Index(x, y)]; }
  T& operator[](engine::Vec2Int p) const { return _data[Index(p.x, p.y)]; }

  bool Check(std::int32_t x, std::int32_t y) const {
    return x >= 0 && x < _width && y >= 0 && y < _height;
  }
  bool Check(engine::Vec2Int p) const { return Check(p.x, p.y); }

 private:
  std::size_t Index(std::int32_t x, std::int32_t y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
           static_cast<std::size_t>(x);
  }

  std::span<T> _data;
  std::int32_t _width;
  std::int32_t _height;
};

}  // namespace TuffinWickley::Minigames::Coloring
