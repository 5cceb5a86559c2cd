#pragma once

#include "engine/math/vec3.h"

namespace engine {

// An axis-aligned box stored as centre and extents (half the size).
// All tests include the faces. == compares centre and extents with Vec3's ==.
struct Bounds {
  Vec3 center;
  Vec3 extents;

  constexpr Bounds() = default;
  constexpr Bounds(Vec3 centerValue, Vec3 size) : center(centerValue), extents(size * 0.5f) {}

  constexpr Vec3 size() const { return extents * 2.0f; }
  constexpr void SetSize(Vec3 value) { extents = value * 0.5f; }
  constexpr Vec3 min() const { return center - extents; }
  constexpr Vec3 max() const { return center + extents; }
  constexpr void SetMinMax(Vec3 minValue, Vec3 maxValue) {
    extents = (maxValue - minValue) * 0.5f;
    center = minValue + extents;
  }

  constexpr bool Contains(Vec3 point) const {
    const Vec3 lo = min();
    const Vec3 hi = max();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y &&
           point.z >= lo.z && point.z <= hi.z;
  }
  constexpr bool Intersects(const Bounds& other) const {
    const Vec3 lo = min(), hi = max();
    const Vec3 otherLo = other.min(), otherHi = other.max();
    return lo.x <= otherHi.x && hi.x >= otherLo.x && lo.y <= otherHi.y && hi.y >= otherLo.y &&
           lo.z <= otherHi.z && hi.z >= otherLo.z;
  }

  // Grows the box to include the point (or the other box).
  constexpr void Encapsulate(Vec3 point) {
    SetMinMax(Vec3::Min(min(), point), Vec3::Max(max(), point));
  }
  constexpr void Encapsulate(const Bounds& other) {
    Encapsulate(other.center - other.extents);
    Encapsulate(other.center + other.extents);
  }
  // Grows the size by amount on every axis (so each face moves by amount / 2).
  constexpr void Expand(float amount) { extents += Vec3(amount, amount, amount) * 0.5f; }
  constexpr void Expand(Vec3 amount) { extents += amount * 0.5f; }

  // The point of the box nearest to point (point itself when inside).
  constexpr Vec3 ClosestPoint(Vec3 point) const {
    return Vec3::Min(Vec3::Max(point, min()), max());
  }
  constexpr float SqrDistance(Vec3 point) const {
    return (ClosestPoint(point) - point).sqrMagnitude();
  }

  friend constexpr bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
  }
};

}  // namespace engine
