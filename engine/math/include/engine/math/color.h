/*
 * Holds colours in two forms, floats for arithmetic and bytes for storage, with explicit
 * conversions between them so that no rounding happens unnoticed. Arithmetic on Color treats all
 * four channels alike and does not clamp; values are brought into 0..1 only on the way to bytes,
 * in Color32::ToByte.
 */
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/math/mathf.h"
#include "engine/math/vec4.h"

namespace engine {

// Declared ahead because the two types refer to each other: Color converts from Color32, whose own
// constructor reads Color's channels.
struct Color32;

// A linear RGBA colour of floats, nominally 0..1 (values outside are kept).
// == is approximate, as for Vec4 (squared distance below 1e-10).
struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  // Zero as well, so a default Color equals clear, not black; giving three channels to the
  // constructor yields alpha 1.
  float a = 0.0f;

  constexpr Color() = default;
  constexpr Color(float rValue, float gValue, float bValue, float aValue = 1.0f)
      : r(rValue), g(gValue), b(bValue), a(aValue) {}
  // Each byte divided by 255.
  constexpr explicit Color(Color32 c);
  constexpr explicit Color(Vec4 v) : r(v.x), g(v.y), b(v.z), a(v.w) {}

  static const Color white;
  static const Color black;
  static const Color clear;
  static const Color red;
  static const Color green;
  static const Color blue;
  static const Color yellow;
  static const Color cyan;
  static const Color magenta;
  static const Color gray;
  static const Color grey;

  constexpr Vec4 ToVec4() const { return {r, g, b, a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  constexpr Color& operator+=(Color o) {
    r += o.r;
    g += o.g;
    b += o.b;
    a += o.a;
    return *this;
  }
  constexpr Color& operator-=(Color o) {
    r -= o.r;
    g -= o.g;
    b -= o.b;
    a -= o.a;
    return *this;
  }
  constexpr Color& operator*=(Color o) {
    r *= o.r;
    g *= o.g;
    b *= o.b;
    a *= o.a;
    return *this;
  }
  // Scales alpha along with the rest. To dim a colour and keep its opacity, follow with WithAlpha.
  constexpr Color& operator*=(float s) {
    r *= s;
    g *= s;
    b *= s;
    a *= s;
    return *this;
  }
  constexpr Color& operator/=(float s) {
    r /= s;
    g /= s;
    b /= s;
    a /= s;
    return *this;
  }
  // The left operand arrives as a copy, so the compound operator can change and return it without
  // touching the caller's colour.
  friend constexpr Color operator+(Color x, Color y) { return x += y; }
  friend constexpr Color operator-(Color x, Color y) { return x -= y; }
  // Component-wise (tinting).
  friend constexpr Color operator*(Color x, Color y) { return x *= y; }
  friend constexpr Color operator*(Color c, float s) { return c *= s; }
  friend constexpr Color operator*(float s, Color c) { return c *= s; }
  friend constexpr Color operator/(Color c, float s) { return c /= s; }

  // Colours one byte step apart still differ: 1/255 squared is about 1.5e-5, far above the
  // tolerance. Being approximate, equality does not carry over a chain of close colours.
  friend constexpr bool operator==(Color x, Color y) { return x.ToVec4() == y.ToVec4(); }

  // A t outside 0..1 extrapolates: from 0.2 to 0.6, t = 1.5 gives 0.8. Rounding can leave the
  // result at t = 1 slightly off y.
  static constexpr Color LerpUnclamped(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static Color Lerp(Color x, Color y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
};

// An RGBA colour of bytes (pixels, vertex colours). == is exact.
struct Color32 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 0;

  constexpr Color32() = default;
  constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
      : r(red), g(green), b(blue), a(alpha) {}
  // Each channel clamped to 0..1, times 255, rounded to the nearest byte with
  // halves to even; NaN gives 0. (Helpers that need truncation do their own.)
  explicit Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

  static std::uint8_t ToByte(float channel) {
    // Must come first, because converting a NaN to an integer type is undefined.
    if (std::isnan(channel)) return 0;
    // Clamping keeps the product within 0..255, so the cast cannot overflow: 2.0 gives 255 and
    // -1.0 gives 0. A channel of 0.5 lands on the tie 127.5 and becomes 128, the even neighbour.
    return static_cast<std::uint8_t>(Mathf::RoundToEven(Mathf::Clamp01(channel) * 255.0f));
  }

  friend constexpr bool operator==(Color32 x, Color32 y) = default;
};

// Defined here because it needs Color32 complete. Converting the result back with Color32 gives
// the same bytes, since the division's error is far smaller than half a byte step.
constexpr Color::Color(Color32 c)
    : r(static_cast<float>(c.r) / 255.0f),
      g(static_cast<float>(c.g) / 255.0f),
      b(static_cast<float>(c.b) / 255.0f),
      a(static_cast<float>(c.a) / 255.0f) {}

// Defined outside the class, as Color is incomplete within its own body and cannot have constexpr
// members of its own type there; inline lets many sources include the header and share one object.
inline constexpr Color Color::white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::clear{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Color Color::red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Color::green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Color Color::blue{0.0f, 0.0f, 1.0f, 1.0f};
// The engine's yellow is a warm one, not pure (1, 1, 0).
inline constexpr Color Color::yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
inline constexpr Color Color::cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Color::magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace engine
