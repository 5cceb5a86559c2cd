/*
 * Three-component float arithmetic for points and directions, built on the same pattern as Vec2:
 * in-place operators underneath, by-value binary operators on top, and squared lengths wherever a
 * root can be avoided. Cross, projection and axis-signed angles are what the third dimension adds.
 * SignedAngle takes its size from Angle and its sign from Cross, and ProjectOnPlane is what
 * remains after Project. Inputs to projections and angles need not be unit length, because the
 * functions divide the lengths out.
 */
#pragma once

#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"
#include "engine/math/vec2.h"

namespace engine {

// A 3D vector of floats. Left-handed: x right, y up, z forward.
//
// == and != are approximate, as for Vec2 (squared distance below 1e-10).
// Conversions with Vec2 are explicit: Vec3(v2) puts z = 0, v3.xy() drops z.
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float xValue, float yValue, float zValue = 0.0f)
      : x(xValue), y(yValue), z(zValue) {}
  // Explicit, so a Vec2 passed where a Vec3 is expected fails to compile instead of silently
  // gaining a z.
  constexpr explicit Vec3(Vec2 v, float zValue = 0.0f) : x(v.x), y(v.y), z(zValue) {}

  static const Vec3 zero;
  static const Vec3 one;
  static const Vec3 up;
  static const Vec3 down;
  static const Vec3 left;
  static const Vec3 right;
  static const Vec3 forward;
  static const Vec3 back;

  // Compared with a length, whereas the equality limit below is compared with a squared length;
  // both amount to 1e-5 units.
  static constexpr float kNormalizeEpsilon = 1e-5f;
  static constexpr float kEqualitySqrDistance = 1e-10f;

  constexpr Vec2 xy() const { return {x, y}; }

  // Returns a reference, so v[2] = 5 writes z. The const overload returns a copy.
  float& operator[](int index) {
    switch (index) {
      case 0:
        return x;
      case 1:
        return y;
      case 2:
        return z;
      default:
        throw std::out_of_range("Vec3 index must be 0, 1 or 2");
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
      default:
        throw std::out_of_range("Vec3 index must be 0, 1 or 2");
    }
  }

  constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vec3 normalized() const {
    const float length = magnitude();
    return length > kNormalizeEpsilon ? Vec3(x / length, y / length, z / length) : Vec3();
  }
  void Normalize() { *this = normalized(); }

  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr Vec3& operator/=(float s) {
    x /= s;
    y /= s;
    z /= s;
    return *this;
  }
  friend constexpr Vec3 operator+(Vec3 a, Vec3 b) { return a += b; }
  friend constexpr Vec3 operator-(Vec3 a, Vec3 b) { return a -= b; }
  friend constexpr Vec3 operator*(Vec3 v, float s) { return v *= s; }
  friend constexpr Vec3 operator*(float s, Vec3 v) { return v *= s; }
  friend constexpr Vec3 operator/(Vec3 v, float s) { return v /= s; }

  friend constexpr bool operator==(Vec3 a, Vec3 b) {
    return (a - b).sqrMagnitude() < kEqualitySqrDistance;
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Order matters: Cross(right, up) is forward, and swapping the arguments negates it. Parallel
  // inputs give zero, so a caller that normalises the result gets a zero vector.
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
  }
  static constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
  }
  // t outside [0, 1] extrapolates: t = 2 lands as far beyond b as b is from a.
  static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }

  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistanceDelta) {
    const Vec3 delta = target - current;
    const float sqrDistance = delta.sqrMagnitude();
    // A step that covers the distance returns target itself, so repeated calls end exactly there
    // without overshooting. From (1, 1, 1) to (1, 1, 5), step 5 returns target, step 3 gives (1,
    // 1, 4) and step -3 gives (1, 1, -2).
    if (sqrDistance == 0.0f ||
        (maxDistanceDelta >= 0.0f && sqrDistance <= maxDistanceDelta * maxDistanceDelta)) {
      return target;
    }
    return current + delta / std::sqrt(sqrDistance) * maxDistanceDelta;
  }

  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float sqrLength = v.sqrMagnitude();
    // Short vectors return unchanged, which also keeps a zero vector from reaching the division.
    // (0, 6, 8) with limit 5 becomes (0, 3, 4).
    if (sqrLength <= maxLength * maxLength) return v;
    return v / std::sqrt(sqrLength) * maxLength;
  }

  // Projection onto a direction; zero when the direction is (nearly) zero.
  static Vec3 Project(Vec3 v, Vec3 onNormal) {
    const float sqrLength = onNormal.sqrMagnitude();
    // Epsilon is the smallest positive float, so this catches a squared length of 0, including
    // tiny components whose squares underflow.
    if (sqrLength < Mathf::Epsilon) return Vec3();
    // Dividing by the squared length makes the length of onNormal cancel out: (3, 4, 0) onto (2,
    // 0, 0) is 6 / 4 = 1.5 times the direction, giving (3, 0, 0).
    return onNormal * (Dot(v, onNormal) / sqrLength);
  }
  // A zero planeNormal projects to zero, so v comes back unchanged.
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }

  // Unsigned angle in degrees, 0..180; 0 when either vector is (nearly) zero.
  static float Angle(Vec3 from, Vec3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    // The limit applies to the product of both lengths, so two vectors of length 1e-8 (product
    // 1e-16) give 0.
    if (denominator < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Angle in degrees, signed by which side of `axis` the turn from `from` to `to` is.
  static float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    // Only the side of axis matters, not its length: right to up is +90 about forward and -90
    // about back. An axis lying in the plane of both vectors gives a zero dot product and so a
    // positive angle.
    const float sign = Dot(axis, Cross(from, to)) >= 0.0f ? 1.0f : -1.0f;
    return Angle(from, to) * sign;
  }
};

inline constexpr Vec3 Vec3::zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::one{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Vec3::up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Vec3::down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Vec3::left{-1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Vec3::forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Vec3::back{0.0f, 0.0f, -1.0f};

}  // namespace engine
