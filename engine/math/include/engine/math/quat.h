#pragma once

#include "engine/math/vec3.h"

namespace engine {

// A rotation quaternion (x, y, z imaginary, w real).
//
// Euler angles are in degrees and applied in Z-X-Y order: a rotation about z
// first, then about x, then about y, all about the fixed world axes
// (so Euler(x, y, z) == AngleAxis(y, up) * AngleAxis(x, right) * AngleAxis(z, forward)).
// eulerAngles() reads them back with each angle wrapped into [0, 360).
//
// == is approximate: Dot(a, b) > 1 - 1e-6, without an absolute value, so q and
// -q (the same rotation) compare unequal.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float xValue, float yValue, float zValue, float wValue)
      : x(xValue), y(yValue), z(zValue), w(wValue) {}

  static const Quat identity;

  static constexpr float kEqualityEpsilon = 1e-6f;

  static Quat Euler(float xDegrees, float yDegrees, float zDegrees);
  static Quat Euler(Vec3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  Vec3 eulerAngles() const;

  // Rotation of angleDegrees about axis (normalised here); identity for a zero axis.
  static Quat AngleAxis(float angleDegrees, Vec3 axis);
  // The inverse of AngleAxis: angle in degrees (0..360) and a unit axis. The
  // identity gives angle 0 and axis (1, 0, 0).
  void ToAngleAxis(float& angleDegrees, Vec3& axis) const;

  // Rotation that turns +z towards forward and +y as close to upwards as
  // possible. Identity for a zero forward; when up is parallel to forward the
  // shortest turn from +z is used.
  static Quat LookRotation(Vec3 forward, Vec3 upwards = Vec3::up);
  // Shortest rotation that turns direction `from` into direction `to`.
  static Quat FromToRotation(Vec3 from, Vec3 to);

  static constexpr float Dot(Quat a, Quat b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Angle in degrees between two rotations (0..180).
  static float Angle(Quat a, Quat b);

  // The inverse rotation (conjugate over the squared norm).
  static Quat Inverse(Quat q);
  // Unit length; a (nearly) zero quaternion normalises to identity.
  Quat normalized() const;
  void Normalize() { *this = normalized(); }

  // Spherical interpolation along the shorter arc.
  static Quat Slerp(Quat a, Quat b, float t);
  static Quat SlerpUnclamped(Quat a, Quat b, float t);
  // Component-wise interpolation along the shorter arc, normalised afterwards.
  static Quat Lerp(Quat a, Quat b, float t);
  static Quat LerpUnclamped(Quat a, Quat b, float t);

  // Hamilton product: (a * b) applies b first, then a.
  friend constexpr Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
  }
  friend Vec3 operator*(Quat q, Vec3 v);

  friend constexpr bool operator==(Quat a, Quat b) { return Dot(a, b) > 1.0f - kEqualityEpsilon; }
};

inline constexpr Quat Quat::identity{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace engine
