#pragma once

#include <span>
#include <vector>

#include "engine/core/ref.h"
#include "engine/math/bounds.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/bezier_curves_projection.h"
#include "toolkit/splines/zarn_edge.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Zarn::Splines {

class ZarnSpline;

// The segments of one or several splines in one flat list, with nearest-point and proximity
// queries over all of them.
class BezierCurvesFilter {
 public:
  BezierCurvesFilter() = default;
  explicit BezierCurvesFilter(std::span<const Core::BezierCurve> curves);
  // Each spline's segments in world space, in order; a spline marked `reverse` has each of its
  // segments run backwards (their order stays). Missing splines are skipped.
  explicit BezierCurvesFilter(std::span<const engine::Ref<ZarnSpline>> splines);

  // Clears edges and appends every curve's edges at the curve's own detail.
  void GetEdges(std::vector<Core::ZarnEdge>& edges) const;
  // The nearest point over all curves (the first of equally near ones); false with no curve.
  bool Projection(engine::Vec3 position, BezierCurvesProjection& projection) const;
  // Refills `filtered` with every curve whose nearest point lies closer than distance.
  void Filter(engine::Vec3 position, float distance);
  // The union of the curves' boxes; a zero box with no curve.
  engine::Bounds GetBounds() const;
  // Takes every curve from world space into the transform's local space.
  void InversTransorm(const engine::Transform& inverseTransform);

  float projectionThreshold = 0.0001f;
  std::vector<BezierCurvesProjection> filtered;
  std::vector<Core::BezierCurve> curves;
};

}  // namespace Zarn::Splines
