/*
 * Two-component float arithmetic, kept inline and largely usable in constant expressions. Compound
 * operators change the vector in place, and the binary ones apply them to a by-value copy, so the
 * caller's operands stay untouched. Lengths, equality, stepping and angles start from the squared
 * length and take a square root only where a true length is needed. Normalising and stepping catch
 * a zero length before they divide, while operator/ leaves the divisor to the caller.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace engine {

// A 2D vector of floats.
//
// == and != are approximate, as game code expects: two vectors are equal when
// their squared distance is below 1e-10 (a distance of 1e-5). Compare the
// components when an exact test is wanted.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

  // Only declared here because Vec2 is still incomplete inside its own body; the values follow the
  // struct.
  static const Vec2 zero;
  static const Vec2 one;
  static const Vec2 up;
  static const Vec2 down;
  static const Vec2 left;
  static const Vec2 right;

  // Vectors shorter than this normalise to zero rather than blowing up.
  static constexpr float kNormalizeEpsilon = 1e-5f;
  static constexpr float kEqualitySqrDistance = 1e-10f;

  float& operator[](int index) {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      default:
        throw std::out_of_range("Vec2 index must be 0 or 1");
    }
  }
  float operator[](int index) const {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      default:
        throw std::out_of_range("Vec2 index must be 0 or 1");
    }
  }

  constexpr float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec2 normalized() const {
    const float length = magnitude();
    // (3, 4) has length 5 and gives (0.6, 0.8). A NaN length fails the comparison and gives zero.
    return length > kNormalizeEpsilon ? Vec2(x / length, y / length) : Vec2();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vec2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return a += b; }
  friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return a -= b; }
  friend constexpr Vec2 operator*(Vec2 v, float s) { return v *= s; }
  friend constexpr Vec2 operator*(float s, Vec2 v) { return v *= s; }
  friend constexpr Vec2 operator/(Vec2 v, float s) { return v /= s; }

  // Not transitive: of three points spaced 8e-6 apart on a line, neighbours are equal but the
  // ends, 1.6e-5 apart, are not. A vector holding NaN is unequal even to itself.
  friend constexpr bool operator==(Vec2 a, Vec2 b) {
    return (a - b).sqrMagnitude() < kEqualitySqrDistance;
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).magnitude(); }
  static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
  // Works per component, so the result can be neither input: (1, 5) and (3, 2) give (1, 2).
  static constexpr Vec2 Min(Vec2 a, Vec2 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y};
  }
  static constexpr Vec2 Max(Vec2 a, Vec2 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y};
  }
  static constexpr Vec2 LerpUnclamped(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDistanceDelta) {
    const Vec2 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // The zero test prevents 0 / 0 below. The sign test keeps a negative step moving away, since
    // squaring would hide the sign. From (0, 0) to (3, 4) with step 2, 25 > 4, so the result is
    // (1.2, 1.6).
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
  }

  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
  }

  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vec2 from, Vec2 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1 or -1, where acos would return NaN, hence the
    // clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Angle in degrees, positive when `to` is counter-clockwise from `from`.
  static float SignedAngle(Vec2 from, Vec2 to) {
    // The z component of the 3D cross product: (1, 0) to (0, 1) gives 1, so +90. Zero counts as
    // positive, so opposite vectors such as (1, 0) and (-1, 0) give +180.
    const float sign = from.x * to.y - from.y * to.x >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
  }
};

inline constexpr Vec2 Vec2::zero{0.0f, 0.0f};
inline constexpr Vec2 Vec2::one{1.0f, 1.0f};
inline constexpr Vec2 Vec2::up{0.0f, 1.0f};
inline constexpr Vec2 Vec2::down{0.0f, -1.0f};
inline constexpr Vec2 Vec2::left{-1.0f, 0.0f};
inline constexpr Vec2 Vec2::right{1.0f, 0.0f};

}  // namespace engine
