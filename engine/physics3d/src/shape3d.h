#pragma once

// The exact geometry of the 3D triggers: boxes (turned and scaled with their object) and
// spheres in world space, and whether two of them overlap.

#include <array>
#include <cstdint>

#include "engine/math/vec3.h"

namespace engine {
class Matrix4x4;
}

namespace engine::detail {

struct Shape3 {
  enum class Kind : std::uint8_t { Box, Sphere };
  Kind kind = Kind::Sphere;
  Vec3 center;
  std::array<Vec3, 3> axes{Vec3::right, Vec3::up, Vec3::forward};  // Box: unit axes
  Vec3 half;                                                       // Box: half extents
  float radius = 0.0f;                                             // Sphere
  Vec3 boundsMin;
  Vec3 boundsMax;

  static Shape3 Box(const Matrix4x4& toWorld, Vec3 center, Vec3 size);
  static Shape3 Sphere(const Matrix4x4& toWorld, Vec3 center, float radius);
  bool finite() const;
};

bool BoundsOverlap(const Shape3& a, const Shape3& b);
// Touching counts.
bool Overlaps(const Shape3& a, const Shape3& b);

}  // namespace engine::detail
