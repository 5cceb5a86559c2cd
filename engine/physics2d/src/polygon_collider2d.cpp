/*
 * Stores a polygon collider's paths within fixed limits and turns them into a world shape. The
 * setters check the limits before changing anything, so a refused call keeps the old paths, and an
 * accepted one reports the change through ShapeChanged. Paths loaded from content bypass the
 * setters; CheckContentPaths judges them afterwards and drops them all when they exceed a limit.
 */
#include "engine/physics2d/polygon_collider2d.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/log/log.h"
#include "shape2d.h"

namespace engine {
namespace {

// Lets GetPath return a reference even for an index out of range.
const std::vector<Vec2> kNoPath;

bool WithinLimits(std::size_t paths, std::size_t longest, const std::string& name) {
  if (paths <= PolygonCollider2D::kMaxPaths && longest <= PolygonCollider2D::kMaxPointsPerPath) {
    return true;
  }
  Log::Error("PolygonCollider2D '" + name + "': " + std::to_string(paths) + " paths of up to " +
             std::to_string(longest) + " points is past the limit of " +
             std::to_string(PolygonCollider2D::kMaxPaths) + " paths of " +
             std::to_string(PolygonCollider2D::kMaxPointsPerPath) + " points; paths kept");
  return false;
}

}  // namespace

void PolygonCollider2D::SetPathCount(std::size_t count) {
  // The length passed is 0 because added paths start empty and the existing ones were checked when
  // set.
  if (!WithinLimits(count, 0, name())) return;
  _paths.resize(count);
  ShapeChanged();
}

const std::vector<Vec2>& PolygonCollider2D::GetPath(std::size_t index) const {
  return index < _paths.size() ? _paths[index] : kNoPath;
}

void PolygonCollider2D::SetPath(std::size_t index, std::vector<Vec2> points) {
  // Counted from the index capped at the limit: index + 1 wraps for the largest index.
  const std::size_t paths = std::max(std::min(index, kMaxPaths) + 1, _paths.size());
  if (!WithinLimits(paths, points.size(), name())) return;
  // Cannot wrap, as an index at or past the limit was refused above. Setting index 5 with two
  // paths stored leaves 2 to 4 empty, and BuildShape skips those.
  if (index >= _paths.size()) _paths.resize(index + 1);
  _paths[index] = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::SetPaths(std::vector<std::vector<Vec2>> paths) {
  std::size_t longest = 0;
  for (const auto& path : paths) longest = std::max(longest, path.size());
  if (!WithinLimits(paths.size(), longest, name())) return;
  _paths = std::move(paths);
  ShapeChanged();
}

void PolygonCollider2D::CheckContentPaths() {
  std::size_t longest = 0;
  for (const auto& path : _paths) longest = std::max(longest, path.size());
  if (_paths.size() <= kMaxPaths && longest <= kMaxPointsPerPath) return;
  Log::Error("PolygonCollider2D '" + name() + "': " + std::to_string(_paths.size()) +
             " paths of up to " + std::to_string(longest) +
             " points in content is past the limit of " + std::to_string(kMaxPaths) + " paths of " +
             std::to_string(kMaxPointsPerPath) + " points; the paths are dropped");
  _paths.clear();
}

void PolygonCollider2D::BuildShape(const detail::Affine2& toWorld, detail::Shape2& out) const {
  for (const auto& path : _paths) {
    if (path.size() < 3) continue;
    // The offset is added in local space, so it turns and scales with the object.
    for (const Vec2 point : path) out.points.push_back(toWorld.Apply(offset() + point));
    // Each end is one past its path's last point: paths of 4, 2 and 3 points give ends {4, 7}.
    out.ends.push_back(static_cast<std::uint32_t>(out.points.size()));
  }
  out.kind = out.ends.empty() ? detail::Shape2::Kind::Empty : detail::Shape2::Kind::Paths;
}

}  // namespace engine
