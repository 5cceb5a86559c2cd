#pragma once

#include "engine/math/mathf.h"
#include "engine/math/ray.h"
#include "engine/math/vec3.h"

namespace engine {

// The plane of points p with Dot(normal, p) + distance == 0; the normal is
// normalised on construction.
struct Plane {
  Vec3 normal = Vec3::up;
  float distance = 0.0f;

  constexpr Plane() = default;
  Plane(Vec3 normalValue, float distanceValue)
      : normal(normalValue.normalized()), distance(distanceValue) {}
  Plane(Vec3 normalValue, Vec3 pointOnPlane)
      : normal(normalValue.normalized()), distance(-Vec3::Dot(normal, pointOnPlane)) {}
  // Through three points, with the normal Cross(b - a, c - a).
  Plane(Vec3 a, Vec3 b, Vec3 c) : Plane(Vec3::Cross(b - a, c - a), a) {}

  // Signed: positive on the side the normal points to.
  constexpr float GetDistanceToPoint(Vec3 point) const {
    return Vec3::Dot(normal, point) + distance;
  }
  constexpr bool GetSide(Vec3 point) const { return GetDistanceToPoint(point) > 0.0f; }
  constexpr Vec3 ClosestPointOnPlane(Vec3 point) const {
    return point - normal * GetDistanceToPoint(point);
  }

  // Distance along the ray to the plane in `enter`. Returns true only for a hit
  // in front of the origin; a hit behind still sets `enter` (negative), and a
  // ray parallel to the plane (Mathf::Approximately) sets 0 and returns false.
  bool Raycast(const Ray& ray, float& enter) const {
    const float along = Vec3::Dot(ray.direction, normal);
    const float toPlane = -Vec3::Dot(ray.origin, normal) - distance;
    if (Mathf::Approximately(along, 0.0f)) {
      enter = 0.0f;
      return false;
    }
    enter = toPlane / along;
    return enter > 0.0f;
  }
};

}  // namespace engine
