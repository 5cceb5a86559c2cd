/*
 * Builds spline points and whole geometries from bare positions, so a spline test can state its
 * input in one line. Geometry makes each of its points through Point, so both give the same
 * defaults.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/testing/math_printers.h"
#include "toolkit/splines/spline_geometry.h"
#include "toolkit/splines/spline_point.h"

namespace Zarn::Splines::testing {

using engine::testing::Near;

// One NaN or infinite component is enough to fail the whole vector.
inline bool IsFinite(engine::Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline Core::ZarnSplinePoint Point(
    engine::Vec3 position, Core::ZarnSplinePointType type = Core::ZarnSplinePointType::Spline) {
  // Handles, uv and widths keep the defaults of the point type; a test that needs others sets them
  // on the returned copy.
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
