#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <ostream>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/spline_point.h"

namespace engine {

inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) {
  *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

}  // namespace engine

namespace Zarn::Splines::testing {

inline ::testing::AssertionResult Near(engine::Vec3 actual, engine::Vec3 expected,
                                       float tolerance = 1e-5f) {
  if (std::fabs(actual.x - expected.x) <= tolerance &&
      std::fabs(actual.y - expected.y) <= tolerance &&
      std::fabs(actual.z - expected.z) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within "
         << tolerance << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

inline bool IsFinite(engine::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline Core::ZarnSplinePoint Point(
    engine::Vec3 position, Core::ZarnSplinePointType type = Core::ZarnSplinePointType::Spline) {
  Core::ZarnSplinePoint point;
  point.position = position;
  point.type = type;
  return point;
}

// A geometry through the positions, every point of the same type.
inline Core::ZarnSplineGeometry Geometry(
    std::initializer_list<engine::Vec3> positions,
    Core::ZarnSplinePointType type = Core::ZarnSplinePointType::Spline, bool loop = false) {
  Core::ZarnSplineGeometry geometry;
  for (const engine::Vec3 position : positions) geometry.points().push_back(Point(position, type));
  geometry.SetLoop(loop);
  return geometry;
}

}  // namespace Zarn::Splines::testing
