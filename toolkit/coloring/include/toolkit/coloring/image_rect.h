#pragma once

#include <cstdint>

namespace Zarn::Game::Coloring::Core {

// A rectangle of a picture in whole pixels, fixed when made.
class ImageRect {
 public:
  constexpr ImageRect(std::uint32_t x, std::uint32_t y, std::uint32_t width, std::uint32_t height)
      : _x(x), _y(y), _width(width), _height(height) {}

  constexpr std::uint32_t X() const { return _x; }
  constexpr std::uint32_t Y() const { return _y; }
  constexpr std::uint32_t Width() const { return _width; }
  constexpr std::uint32_t Height() const { return _height; }

 private:
  std::uint32_t _x;
  std::uint32_t _y;
  std::uint32_t _width;
  std::uint32_t _height;
};

}  // namespace Zarn::Game::Coloring::Core
