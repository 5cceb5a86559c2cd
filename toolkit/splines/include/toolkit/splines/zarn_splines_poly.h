#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component_type.h"
#include "engine/core/ref.h"
#include "engine/math/vec3.h"
#include "toolkit/splines/bezier_curve.h"
#include "toolkit/splines/bezier_curves_filter.h"

namespace engine {
class Transform;
}  // namespace engine

namespace Zarn::Splines {

class ZarnSpline;

// Keeps the outline drawn by a set of splines and tells whether a point lies inside it.
class ZarnSplinesPoly : public engine::Behaviour {
  ENGINE_COMPONENT(ZarnSplinesPoly, "Zarn.Splines.ZarnSplinesPoly");

 public:
  // Gathers the outline in world space.
  void Awake() { RefreshCurves(nullptr); }

  // With useChildren, `splines` first becomes every spline on this object and its children. The
  // outline is gathered in world space and, with a transform, taken into its local space.
  void RefreshCurves(const engine::Transform* inverseTransform);
  bool IsPointInside(engine::Vec3 position) const;
  bool IsPointInsideY(engine::Vec3 position) const;

  const std::vector<Core::BezierCurve>& curves() const { return _curves; }

  bool useChildren = false;
  std::vector<engine::Ref<ZarnSpline>> splines;

 private:
  BezierCurvesFilter _curvesFilter;
  std::vector<Core::BezierCurve> _curves;
};

}  // namespace Zarn::Splines
