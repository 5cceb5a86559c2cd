/*
 * Builds boxes and spheres in world space from a matrix and decides whether two of them overlap.
 * Box and Sphere also fill in axis-aligned bounds, which the overlap test compares first to reject
 * distant pairs cheaply. Pairs that pass get an exact test chosen by their kinds: centre distance
 * for spheres, separating axes for boxes, and the box's nearest point for a mixed pair.
 */
#include "shape3d.h"

#include <algorithm>
#include <cmath>

#include "engine/math/matrix4x4.h"

namespace engine::detail {
namespace {

float Axis(Vec3 v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

// The box's point nearest to `point`.
Vec3 ClosestInBox(const Shape3& box, Vec3 point) {
  // Measures the offset along each unit axis and clamps it to the half extent. With half extents
  // of 1 around the origin, (3, 0.5, 0) gives (1, 0.5, 0); a point inside gives itself, so its
  // distance is 0.
  const Vec3 d = point - box.center;
  Vec3 result = box.center;
  for (int i = 0; i < 3; ++i) {
    const Vec3 axis = box.axes[static_cast<std::size_t>(i)];
    const float limit = Axis(box.half, i);
    result += axis * std::clamp(Vec3::Dot(d, axis), -limit, limit);
  }
  return result;
}

// Separating-axis test of two boxes: their 3 + 3 face normals and the 9 edge cross products.
bool BoxesOverlap(const Shape3& a, const Shape3& b) {
  const Vec3 d = b.center - a.center;
  // The axis need not have unit length, since it scales both sides of the comparison alike. For
  // unit boxes 1.15 apart along x, the reaches 0.5 + 0.5 leave a gap; with one turned 45 degrees
  // about z, 0.5 + 0.707 closes it on that axis.
  auto separates = [&](Vec3 axis) {
    if (axis.sqrMagnitude() < 1e-12f) return false;  // parallel edges: the face axes decide
    float reachA = 0.0f;
    float reachB = 0.0f;
    for (int i = 0; i < 3; ++i) {
      reachA += Axis(a.half, i) * std::fabs(Vec3::Dot(a.axes[static_cast<std::size_t>(i)], axis));
      reachB += Axis(b.half, i) * std::fabs(Vec3::Dot(b.axes[static_cast<std::size_t>(i)], axis));
    }
    return std::fabs(Vec3::Dot(d, axis)) > reachA + reachB;
  };
  for (const Vec3 axis : a.axes) {
    if (separates(axis)) return false;
  }
  for (const Vec3 axis : b.axes) {
    if (separates(axis)) return false;
  }
  for (const Vec3 x : a.axes) {
    for (const Vec3 y : b.axes) {
      if (separates(Vec3::Cross(x, y))) return false;
    }
  }
  return true;
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Shape3 Shape3::Box(const Matrix4x4& toWorld, Vec3 center, Vec3 size) {
  Shape3 box;
  box.kind = Kind::Box;
  box.center = toWorld.MultiplyPoint3x4(center);
  Vec3 extents;
  const Vec3 units[3] = {Vec3::right, Vec3::up, Vec3::forward};
  for (int i = 0; i < 3; ++i) {
    const Vec3 column = toWorld.MultiplyVector(units[i]);
    const float scale = column.magnitude();
    // An axis scaled to zero has no direction to normalise, so the unturned one stands in and the
    // box is flat along it.
    box.axes[static_cast<std::size_t>(i)] = scale > 0.0f ? column / scale : units[i];
    const float half = std::fabs(Axis(size, i)) * 0.5f * scale;
    (i == 0 ? box.half.x : (i == 1 ? box.half.y : box.half.z)) = half;
  }
  // Each axis adds its share to the world extents: a unit box turned 45 degrees about z reaches
  // 0.707 * 0.5 + 0.707 * 0.5 = 0.707 along x.
  for (int i = 0; i < 3; ++i) {
    const Vec3 axis = box.axes[static_cast<std::size_t>(i)];
    const float half = Axis(box.half, i);
    extents += Vec3(std::fabs(axis.x), std::fabs(axis.y), std::fabs(axis.z)) * half;
  }
  box.boundsMin = box.center - extents;
  box.boundsMax = box.center + extents;
  return box;
}

Shape3 Shape3::Sphere(const Matrix4x4& toWorld, Vec3 center, float radius) {
  Shape3 sphere;
  sphere.kind = Kind::Sphere;
  sphere.center = toWorld.MultiplyPoint3x4(center);
  // The largest of the three scales applies, so the shape stays a sphere under uneven scaling:
  // radius 0.5 with scale (1, 1, 4) becomes 2.
  const float scale = std::max({toWorld.MultiplyVector(Vec3::right).magnitude(),
                                toWorld.MultiplyVector(Vec3::up).magnitude(),
                                toWorld.MultiplyVector(Vec3::forward).magnitude()});
  sphere.radius = std::fabs(radius) * scale;
  const Vec3 reach(sphere.radius, sphere.radius, sphere.radius);
  sphere.boundsMin = sphere.center - reach;
  sphere.boundsMax = sphere.center + reach;
  return sphere;
}

// Testing the bounds is enough, because the centre and the half extents or radius all feed into
// them.
bool Shape3::finite() const { return Finite(boundsMin) && Finite(boundsMax); }

bool BoundsOverlap(const Shape3& a, const Shape3& b) {
  return a.boundsMin.x <= b.boundsMax.x && b.boundsMin.x <= a.boundsMax.x &&
         a.boundsMin.y <= b.boundsMax.y && b.boundsMin.y <= a.boundsMax.y &&
         a.boundsMin.z <= b.boundsMax.z && b.boundsMin.z <= a.boundsMax.z;
}

bool Overlaps(const Shape3& a, const Shape3& b) {
  if (!BoundsOverlap(a, b)) return false;
  if (a.kind == Shape3::Kind::Sphere && b.kind == Shape3::Kind::Sphere) {
    const float reach = a.radius + b.radius;
    return (a.center - b.center).sqrMagnitude() <= reach * reach;
  }
  if (a.kind == Shape3::Kind::Box && b.kind == Shape3::Kind::Box) return BoxesOverlap(a, b);
  const Shape3& box = a.kind == Shape3::Kind::Box ? a : b;
  const Shape3& sphere = a.kind == Shape3::Kind::Box ? b : a;
  return (ClosestInBox(box, sphere.center) - sphere.center).sqrMagnitude() <=
         sphere.radius * sphere.radius;
}

}  // namespace engine::detail
