/*
 * Four-component float arithmetic on the same pattern as Vec2 and Vec3, with w treated as an
 * ordinary fourth component throughout. Lengths, dot products, equality and stepping therefore
 * include w, and nothing here performs a homogeneous divide. Code holding a point or a direction
 * in a Vec4 has to choose w itself and go through xyz() when it wants purely spatial results.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"

namespace engine {

// A 4D vector of floats (shader parameters, homogeneous points).
// == is approximate (squared distance below 1e-10); conversions are explicit.
struct Vec4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;

  constexpr Vec4() = default;
  // Omitted components become 0, so Vec4(1, 2) is (1, 2, 0, 0).
  constexpr Vec4(float xValue, float yValue, float zValue = 0.0f, float wValue = 0.0f)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}
  // w defaults to 0, which suits directions: a matrix with its translation in the last column then
  // adds no offset. Pass 1 for a point that should be translated.
  constexpr explicit Vec4(Vec3 v, float wValue = 0.0f) : x(v.x), y(v.y), z(v.z), w(wValue) {}
  constexpr explicit Vec4(Vec2 v) : x(v.x), y(v.y) {}

  static const Vec4 zero;
  static const Vec4 one;

  static constexpr float kNormalizeEpsilon = 1e-5f;
  static constexpr float kEqualitySqrDistance = 1e-10f;

  constexpr Vec2 xy() const { return {x, y}; }
  // Drops w without dividing by it, so a projected point must be divided by w separately.
  constexpr Vec3 xyz() const { return {x, y, z}; }

  float& operator[](int index) {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
      case 3:
        return w;
      default:
        throw std::out_of_range("Vec4 index must be 0 to 3");
    }
  }
  float operator[](int index) const {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
      case 3:
        return w;
      default:
        throw std::out_of_range("Vec4 index must be 0 to 3");
    }
  }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec4 normalized() const {
    const float length = magnitude();
    // w counts towards the length: (0, 3, 0, 4) becomes (0, 0.6, 0, 0.8).
    return length > kNormalizeEpsilon ? *this / length : Vec4();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec4 operator-() const { return {-x, -y, -z, -w}; }
  constexpr Vec4& operator+=(Vec4 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
  }
  constexpr Vec4& operator-=(Vec4 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
  }
  constexpr Vec4& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    w *= s;
    return *this;
  }
  constexpr Vec4& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    w /= s;
    return *this;
  }
  friend constexpr Vec4 operator+(Vec4 a, Vec4 b) { return a += b; }
  friend constexpr Vec4 operator-(Vec4 a, Vec4 b) { return a -= b; }
  friend constexpr Vec4 operator*(Vec4 v, float s) { return v *= s; }
  friend constexpr Vec4 operator*(float s, Vec4 v) { return v *= s; }
  friend constexpr Vec4 operator/(Vec4 v, float s) { return v /= s; }

  // Vectors that differ only in w, such as a point with w = 1 and a direction with w = 0, are
  // unequal.
  friend constexpr bool operator==(Vec4 a, Vec4 b) {
    return (a - b).sqrMagnitude() < kEqualitySqrDistance;
  }

  static constexpr float Dot(Vec4 a, Vec4 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static float Distance(Vec4 a, Vec4 b) { return (a - b).magnitude(); }
  // Component-wise product, named because operator* accepts only a scalar factor.
  static constexpr Vec4 Scale(Vec4 a, Vec4 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
  }
  static constexpr Vec4 Min(Vec4 a, Vec4 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z,
            a.w < b.w ? a.w : b.w};
  }
  static constexpr Vec4 Max(Vec4 a, Vec4 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z,
            a.w > b.w ? a.w : b.w};
  }
  static constexpr Vec4 LerpUnclamped(Vec4 a, Vec4 b, float t) { return a + (b - a) * t; }
  static Vec4 Lerp(Vec4 a, Vec4 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

  static Vec4 MoveTowards(Vec4 current, Vec4 target, float maxDistanceDelta) {
    const Vec4 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // The distance is four-dimensional, so a difference in w uses up part of the step. From (0, 0,
    // 0, 0) to (0, 0, 3, 4) with step 2.5, 25 > 6.25, so the result is (0, 0, 1.5, 2).
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
  }
};

// Defined after the struct, once Vec4 is complete; inline lets several source files include the
// header without duplicate definitions.
inline constexpr Vec4 Vec4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vec4 Vec4::one{1.0f, 1.0f, 1.0f, 1.0f};

}  // namespace engine
