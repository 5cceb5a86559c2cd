#pragma once

#include <cstdint>

#include "engine/math/vec3.h"
#include "toolkit/splines/bezier_curve.h"

namespace Zarn::Splines {

// The answer of a nearest-point query: which segment, the segment itself, the nearest point, its
// parameter on the segment and its distance from the queried point. All zero when cleared.
struct BezierCurvesProjection {
  std::int32_t index = 0;
  Core::BezierCurve curve;
  engine::Vec3 projection;
  float u = 0.0f;
  float distance = 0.0f;

  engine::Vec3 Tangent() const { return curve.Tangent(u); }
  engine::Vec3 Normal(engine::Vec3 upVector) const { return curve.Normal(u, upVector); }
};

}  // namespace Zarn::Splines
