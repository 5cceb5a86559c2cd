#pragma once

#include <cstddef>
#include <vector>

#include "engine/physics2d/collider2d.h"

namespace engine {

// Polygon paths in the object's own space, around the offset, filled by the even-odd rule: paths
// may be concave, and a path inside another cuts a hole. A path needs three points; shorter ones
// add nothing. A new polygon collider has no path and overlaps nothing.
//
// A sprite's physics shapes are copied in with SetPaths (one path per shape) or, for its first
// shape, SetPath(0, ...).
class PolygonCollider2D final : public Collider2D {
  ENGINE_COMPONENT(PolygonCollider2D, "Engine.PolygonCollider2D");

 public:
  static void Describe(TypeBuilder<PolygonCollider2D>& b);

  // Content limits: a path list or path past them is refused with a logged error and the
  // collider keeps its paths.
  static constexpr std::size_t kMaxPaths = 256;
  static constexpr std::size_t kMaxPointsPerPath = 4096;

  PolygonCollider2D() = default;
  PolygonCollider2D(const PolygonCollider2D&) = default;

  std::size_t pathCount() const { return _paths.size(); }
  // Adds empty paths or drops the last ones.
  void SetPathCount(std::size_t count);
  // An empty list for an index past the last path.
  const std::vector<Vec2>& GetPath(std::size_t index) const;
  // Grows the path list as needed.
  void SetPath(std::size_t index, std::vector<Vec2> points);
  void SetPaths(std::vector<std::vector<Vec2>> paths);
  // Path 0.
  const std::vector<Vec2>& points() const { return GetPath(0); }

 private:
  // Paths read from content past the limits are dropped, with a logged error.
  void CheckContentPaths();
  void BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const override;

  std::vector<std::vector<Vec2>> _paths;
};

}  // namespace engine
