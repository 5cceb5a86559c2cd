/*
 * Answers inside tests from a stored copy of the curves, which RefreshCurves rebuilds. Call it
 * again after the splines change, and pass positions in the space it left the curves in: world
 * space, or the local space of the given transform.
 */
#include "toolkit/splines/zarn_splines_poly.h"

#include "engine/core/transform.h"
#include "toolkit/splines/zarn_poly_helper.h"
#include "toolkit/splines/zarn_spline.h"

namespace Zarn::Splines {

void ZarnSplinesPoly::RefreshCurves(const engine::Transform* inverseTransform) {
  if (useChildren) {
    // The children replace the whole list, including entries assigned by hand.
    splines.clear();
    for (ZarnSpline* spline : GetComponentsInChildren<ZarnSpline>()) splines.emplace_back(spline);
  }
  _curvesFilter = BezierCurvesFilter(splines);
  if (inverseTransform != nullptr) _curvesFilter.InversTransorm(*inverseTransform);
  _curves = _curvesFilter.curves;
}

bool ZarnSplinesPoly::IsPointInside(engine::Vec3 position) const {
  return ZarnPolyHelper::IsPointInside(_curves, position);
}

bool ZarnSplinesPoly::IsPointInsideY(engine::Vec3 position) const {
  return ZarnPolyHelper::IsPointInsideY(_curves, position);
}

}  // namespace Zarn::Splines
