#pragma once

// A path through points, walked at constant speed: a position is found by the distance along the
// path, not by the curve parameter. Catmull-Rom segments are measured by `resolution` straight
// pieces each, and the position between two measured pieces is taken on the curve itself.

#include <span>
#include <vector>

#include "engine/math/vec3.h"

namespace engine {

enum class PathType {
  Linear,      // straight lines between the points
  CatmullRom,  // a smooth curve through every point
};

// How a path tween moves its object; all three axes follow the path.
enum class PathMode {
  Full3D,
};

class PathCurve {
 public:
  static constexpr int kDefaultResolution = 10;

  PathCurve() = default;
  // `points` holds the start and every waypoint; fewer than two give a path of length 0.
  PathCurve(std::span<const Vec3> points, PathType type, int resolution = kDefaultResolution);

  float length() const { return _lengths.empty() ? 0.0f : _lengths.back(); }
  // The point `fraction` (clamped to 0..1) of the way along the path by distance.
  Vec3 PointAtDistanceFraction(float fraction) const;
  // The point on segment `segment` at curve parameter u (0..1).
  Vec3 Evaluate(std::size_t segment, float u) const;
  // Moves the whole path (incremental loops).
  void Translate(Vec3 offset);

  std::size_t segmentCount() const { return _points.size() < 2 ? 0 : _points.size() - 1; }
  std::span<const Vec3> points() const { return _points; }

 private:
  std::vector<Vec3> _points;
  std::vector<float> _lengths;  // distance from the start to each measured piece's end, and 0
  PathType _type = PathType::Linear;
  int _resolution = kDefaultResolution;
};

}  // namespace engine
