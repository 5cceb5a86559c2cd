#pragma once

#include <cstdint>

#include "engine/math/color.h"

namespace Zarn::Game::Coloring::Core {

// A packed palette colour, `R << 24 | G << 16 | B << 8 | A`; stored little-endian in line-art
// files, so its bytes appear there as A, B, G, R.
class RGBAColor {
 public:
  constexpr RGBAColor() = default;
  constexpr explicit RGBAColor(std::uint32_t value) : _value(value) {}
  constexpr RGBAColor(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
      : _value(static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
               static_cast<std::uint32_t>(b) << 8 | a) {}
  // Premultiplied: R is the low 8 bits of the integer part of r * a * 255 (multiplied in that
  // order, in floats), G and B likewise, A from a * 255. A product that is NaN or beyond the
  // 32-bit range gives 0.
  explicit RGBAColor(engine::Color color);

  constexpr std::uint32_t Value() const { return _value; }
  constexpr std::uint8_t R() const { return static_cast<std::uint8_t>(_value >> 24); }
  constexpr std::uint8_t G() const { return static_cast<std::uint8_t>(_value >> 16); }
  constexpr std::uint8_t B() const { return static_cast<std::uint8_t>(_value >> 8); }
  constexpr std::uint8_t A() const { return static_cast<std::uint8_t>(_value); }

  // The sum of the squared differences of R, G, B and A.
  static float DistanceSqr(RGBAColor c1, RGBAColor c2) {
    const auto square = [](int from, int to) { return (from - to) * (from - to); };
    return static_cast<float>(square(c1.R(), c2.R()) + square(c1.G(), c2.G()) +
                              square(c1.B(), c2.B()) + square(c1.A(), c2.A()));
  }

  // Each byte over 255; the premultiplication is not undone.
  engine::Color ToColor() const { return engine::Color(ToColor32()); }
  constexpr engine::Color32 ToColor32() const { return {R(), G(), B(), A()}; }

  // The same R, G and B with A scaled by blend / 255 (truncated).
  constexpr RGBAColor Blend(std::uint8_t blend) const {
    return {R(), G(), B(), static_cast<std::uint8_t>(A() * blend / 255)};
  }

  friend constexpr bool operator==(RGBAColor, RGBAColor) = default;

 private:
  std::uint32_t _value = 0;
};

}  // namespace Zarn::Game::Coloring::Core
