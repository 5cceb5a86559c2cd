#pragma once

// The exact geometry of the 2D world: colliders' shapes in world space and the tests the queries
// and the contacts run on them. Two kinds of shape cover every collider:
//   - a convex core of one to four points grown by a radius (circles, capsules, boxes with or
//     without rounded edges, and the shapes of the circle and box queries);
//   - polygon paths filled by the even-odd rule (concave polygons, several paths, holes).
// A region of paths overlaps a connected shape exactly when one of its edges comes within reach
// of the shape or a point of the shape lies inside the region, so concave polygons need no
// triangulation and holes behave the same for every test.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/math/vec2.h"

namespace engine {
class Matrix4x4;
}

namespace engine::detail {

// An axis-aligned box in the world plane; the edges belong to it.
struct Aabb2 {
  Vec2 min;
  Vec2 max;

  static Aabb2 Around(Vec2 point) { return {point, point}; }
  static Aabb2 Union(const Aabb2& a, const Aabb2& b) {
    return {Vec2::Min(a.min, b.min), Vec2::Max(a.max, b.max)};
  }
  bool Overlaps(const Aabb2& other) const {
    return min.x <= other.max.x && other.min.x <= max.x && min.y <= other.max.y &&
           other.min.y <= max.y;
  }
  bool Contains(Vec2 point) const {
    return point.x >= min.x && point.x <= max.x && point.y >= min.y && point.y <= max.y;
  }
  bool Contains(const Aabb2& other) const {
    return other.min.x >= min.x && other.max.x <= max.x && other.min.y >= min.y &&
           other.max.y <= max.y;
  }
  Aabb2 Grown(float by) const { return {min - Vec2(by, by), max + Vec2(by, by)}; }
  void Encapsulate(Vec2 point) {
    min = Vec2::Min(min, point);
    max = Vec2::Max(max, point);
  }
  float Perimeter() const { return 2.0f * ((max.x - min.x) + (max.y - min.y)); }
  Vec2 center() const { return (min + max) * 0.5f; }
};

// The 2D part of a transform's world matrix: x' = column x * x + column y * y + translation.
// Rotation, non-uniform scale and the shear a rotated parent's scale leaves all stay in it.
struct Affine2 {
  Vec2 columnX{1, 0};
  Vec2 columnY{0, 1};
  Vec2 translation;

  static Affine2 From(const Matrix4x4& localToWorld);
  Vec2 Apply(Vec2 point) const { return columnX * point.x + columnY * point.y + translation; }
  float scaleX() const { return columnX.magnitude(); }
  float scaleY() const { return columnY.magnitude(); }
};

// A point, a segment, a triangle or a quadrilateral (either winding), grown by `radius`.
struct Convex2 {
  std::array<Vec2, 4> points{};
  int count = 0;
  float radius = 0.0f;

  Aabb2 Bounds() const;
};

// A collider's shape in world space. Empty shapes (nothing set, or a pose that is not finite)
// overlap nothing.
struct Shape2 {
  enum class Kind : std::uint8_t { Empty, Convex, Paths };
  // The bounds and a convex core fit one cache line, which is all most tests read.
  Kind kind = Kind::Empty;
  Aabb2 bounds;
  Convex2 convex;                   // Kind::Convex
  std::vector<Vec2> points;         // Kind::Paths: the paths' points, one path after another
  std::vector<std::uint32_t> ends;  // Kind::Paths: one past the last point of each path

  void Clear();
  // Sets `bounds` from the points, or empties a shape that is not finite.
  void Finish();
};

struct RayHit2 {
  float distance = 0.0f;
  Vec2 point;
  Vec2 normal;
};

// Edges and boundaries count as inside.
bool Contains(const Shape2& shape, Vec2 point);
bool Overlaps(const Shape2& shape, const Convex2& query);
bool Overlaps(const Shape2& a, const Shape2& b);
// The first point of the shape along the ray (`direction` of unit length) within `maxDistance`.
// A ray that starts inside hits at distance 0, with the normal against the direction.
std::optional<RayHit2> Raycast(const Shape2& shape, Vec2 origin, Vec2 direction, float maxDistance);

}  // namespace engine::detail
